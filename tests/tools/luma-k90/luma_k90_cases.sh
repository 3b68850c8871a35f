#!/usr/bin/env bash
# One part of the command line's test, run inside the emulator (see
# luma_k90_test.sh). Every check names its case when it fails.
set -uo pipefail
part=$1
failures=0
fail() { echo "FAIL [$part]: $*" >&2; failures=$((failures + 1)); }
ctl() { "$emulator" ctl "$@"; }
settings() { echo "$HOME/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist"; }

# The value of a key in the settings file, or "absent".
stored() {
  python3 -c 'import plistlib,sys
try: d = plistlib.load(open(sys.argv[1], "rb"))
except Exception: d = {}
v = d.get(sys.argv[2], "absent")
print(int(v) if isinstance(v, bool) else v)' "$(settings)" "$1"
}
# The setting writes the controller received: "wIndex wValue" in hex, a line each.
writes() {
  ctl log | python3 -c 'import json,sys
for line in sys.stdin:
  r = json.loads(line)
  if r["bmRequestType"] == 0x40 and r["bRequest"] == 3:
    print("%04X %04X" % (r["wIndex"], r["wValue"]))'
}
fingerprint() { { cat "$(settings)" 2>/dev/null; writes; } | md5sum; }

case "$part" in
settings)
  # name | value | printed value | request(s) | key=stored
  while IFS='|' read -r name value shown request key; do
    ctl clear-log
    out=$(luma-k90 set "$name" "$value" 2>&1) || fail "set $name $value: $out"
    [ "$out" = "$name = $shown" ] || fail "set $name $value printed: $out"
    got=$(writes | tr '\n' ' ' | sed 's/ $//')
    [ "$got" = "$request" ] || fail "set $name $value sent: '$got', expected '$request'"
    [ "$(stored "${key%=*}")" = "${key#*=}" ] || fail "set $name $value stored $(stored "${key%=*}")"
    [ "$(luma-k90 get "$name")" = "$shown" ] || fail "get $name: $(luma-k90 get "$name")"
  done <<'CASES'
level|-10 dB|-10 dB|C003 0200|MaxLevel=1
routing.usb3|aux|AUX|C002 030D|Output2=5
control-tone.ch2|6|6|C21E 0206|ControlTonLevel2=6
pref.time-mode|elapsed|elapsed|C226 0000|TimeDispMode=0
pref.crossfader-curve|small|SMALL|C215 0100|CRFaderSmoothing=2
pref.loop-length|1/4|1/4|C223 0700|LoopLength=0
pref.fader-start|hot cue|HOT CUE|C213 0200|FaderStartMode=2
pref.cut-lag|255|255|C211 FF00|CRFaderCutLag=255
fx.bankA.filter.type|dub echo|DUB ECHO|C20D 0404|BANKA_Filter=772
fx.live.filter.param|9|9|C20D 4008|TEMPORARY_Filter=8
fx.live.slot2.level|77|77|C20E 874D|TEMP_BFX1_SliderL=77
fx.bankB.slot1.type|HELIX|HELIX|C20E 2011 C20E 210B C20E 2204 C20E 2300 C210 2000 C21F 2000|BANKB_BFX0_Type=6
fx.bankB.slot1.beat|1/4|1/4|C20E 2107|BANKB_BFX0_SliderH=7
fx.live.slot4.param|3|3|C20E 8E02|TEMP_BFX3_SliderM=2
fx.live.slot6.q5|on|on|C21F 9401|TEMP_BFX5_Q5mode=1
CASES
  # Octave effects: positions below zero follow "--".
  luma-k90 set fx.live.slot1.type "FADER SINE" >/dev/null || fail "set an octave effect"
  [ "$(luma-k90 set fx.live.slot1.beat -- -3)" = "fx.live.slot1.beat = -3" ] || fail "octave -3"
  [ "$(stored TEMP_BFX0_SliderH)" = 48 ] || fail "octave -3 stored $(stored TEMP_BFX0_SliderH)"
  # --no-send stores an effect setting without a request.
  ctl clear-log
  luma-k90 set fx.live.slot5.level 9 --no-send >/dev/null || fail "--no-send"
  [ -z "$(writes)" ] && [ "$(stored TEMP_BFX4_SliderL)" = 9 ] || fail "--no-send sent or did not store"

  # show and get: the stored value, and the controller's live one.
  ctl set-effect 1 t 2 depth 33
  grep -q '^  fx.live.slot3.level  *0   \[controller: 33\]$' <<<"$(luma-k90 show)" ||
    fail "show without the controller's value: $(luma-k90 show | grep slot3.level)"
  [ "$(luma-k90 get fx.live.slot3.level --controller)" = 33 ] || fail "get --controller"
  luma-k90 --json show | python3 -c 'import json,sys
d = json.load(sys.stdin)
names = [s["name"] for s in d["settings"]]
assert d["controller"] is True and len(names) == len(set(names)) == 131, names
level = next(s for s in d["settings"] if s["name"] == "level")
assert level == {"name": "level", "stored": 1, "value": "-10 dB"}, level' || fail "show --json"

  # fx recall and save, as the effect page's buttons.
  ctl clear-log
  luma-k90 fx recall B >/dev/null || fail "fx recall B"
  [ "$(stored TEMP_BFX0_Type)" = 6 ] && [ "$(stored TEMP_BFX0_SliderH)" = 7 ] ||
    fail "recall did not store bank B's slot 1 into the live bank"
  grep -q '^C20E 8011$' <<<"$(writes)" || fail "recall did not send slot 1's HELIX to the live bank"
  [ "$(writes | wc -l)" = 37 ] || fail "recall sent $(writes | wc -l) writes, expected 1 + 6 x 6"
  ctl set-effect 1 t 3 depth 99
  luma-k90 fx save A >/dev/null || fail "fx save A"
  [ "$(stored BANKA_BFX3_SliderL)" = 99 ] || fail "save did not take the controller's live value"
  ctl clear-log
  luma-k90 apply >/dev/null || fail "apply"
  [ "$(writes | wc -l)" = 124 ] || fail "apply sent $(writes | wc -l) writes, expected 124"
  grep -q "held by another program        no" <<<"$(luma-k90 list)" || fail "list: $(luma-k90 list)"
  ;;

refusals)
  # Bad names and values: exit 2, one line on stderr, nothing stored or sent.
  luma-k90 set level -- "-5 dB" >/dev/null
  before=$(fingerprint)
  while IFS='|' read -r args; do
    eval "set -- $args"
    err=$(luma-k90 "$@" 2>&1 >/dev/null)
    code=$?
    [ $code = 2 ] || fail "'$args' exited $code"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && [ -n "$err" ] || fail "'$args' error: $err"
  done <<'CASES'
set bogus 1
set level loud
set level 4
set fx.live.slot1.level 128
set fx.live.slot3.beat 1/3
set fx.live.slot1.type "SW FX1-2"
set pref.time-mode elapsed --no-send
set fx.bankA.filter.param 0
get fx.bank.slot1.type
fx recall C
frobnicate
reports maybe
import /nonexistent/settings.json
CASES
  # With --json the error is a JSON object with the same exit code; a
  # slip of the fingers gets the nearest name or value.
  while IFS='|' read -r args message; do
    eval "set -- $args"
    err=$(luma-k90 "$@" 2>&1 >/dev/null); code=$?
    [ $code = 2 ] && grep -qF -- "$message" <<<"$err" || fail "'$args' ($code): $err"
    err=$(luma-k90 --json "$@" 2>&1 >/dev/null); code=$?
    python3 -c 'import json,sys; e = json.loads(sys.argv[1]); assert e == {"error": e["error"], "code": 2} and sys.argv[2] in e["error"], e' \
      "$err" "$message" && [ $code = 2 ] || fail "--json '$args' ($code): $err"
  done <<'CASES'
set levle 1|unknown setting 'levle'; did you mean 'level'?
set level "-10 bd"|did you mean '-10 dB'?
set fx.live.slot3.type "DUCKIN ECHO"|did you mean 'DUCKING ECHO'?
shwo|did you mean 'show'?
profile use nobody|no profile 'nobody'
CASES
  [ "$(fingerprint)" = "$before" ] || fail "a refused command changed the settings file or the controller"
  grep -Eq '^luma-k90 [0-9]+\.[0-9]+\.[0-9]+$' <<<"$(luma-k90 --version)" || fail "--version: $(luma-k90 --version)"
  # Completion values: the texts of a setting, one a line.
  [ "$(luma-k90 values level | tr '\n' ,)" = "-5 dB,-10 dB,-15 dB,-19 dB," ] || fail "values level: $(luma-k90 values level)"
  # The completion offers them after the name, quoted for the shell.
  # shellcheck disable=SC1091
  source "$LUMA_K90_ROOT/share/bash-completion/completions/luma-k90"
  while IFS='|' read -r typed offered; do
    COMP_WORDS=(luma-k90 set level "$typed") COMP_CWORD=3
    _luma_k90
    [ "${COMPREPLY[*]}" = "$offered" ] || fail "completion of 'set level $typed': ${COMPREPLY[*]}"
  done <<'CASES'
|-5\ dB -10\ dB -15\ dB -19\ dB
-1|-10\ dB -15\ dB -19\ dB
"-19|-19\ dB
x|
CASES
  # A picture slot of a software effect has no beat slider.
  luma-k90 set fx.live.slot1.type "SW FX1-1" >/dev/null
  luma-k90 set fx.live.slot1.beat 1 2>/dev/null; [ $? = 2 ] || fail "beat of a software effect"

  # A controller held by another program.
  ctl hold 1 on
  grep -q "held by another program        yes" <<<"$(luma-k90 list)" || fail "held: $(luma-k90 list)"
  grep -q '"held":true' <<<"$(luma-k90 --json list)" || fail "held in JSON"
  # The library writes on the default pipe, which needs no claim.
  ctl clear-log
  luma-k90 set fx.live.slot1.level 5 >/dev/null || fail "set on a held controller"
  [ "$(writes)" = "C20E 8305" ] || fail "held controller got: $(writes)"
  ctl hold 1 off
  # Requests that fail: the library's result code in the message, exit 1.
  ctl fail 1 all
  err=$(luma-k90 set fx.live.slot1.level 3 2>&1)
  [ $? = 1 ] && echo "$err" | grep -q "result 107, device failed" || fail "failed write: $err"
  err=$(luma-k90 --json set fx.live.slot1.level 3 2>&1 >/dev/null)
  [ $? = 1 ] && grep -q '^{"code":1,"error":".*result 107, device failed' <<<"$err" || fail "failed write --json: $err"
  [ "$(stored TEMP_BFX0_SliderL)" = 3 ] || fail "a refused effect write was not stored"
  ctl fail 1 off
  ;;

transfer)
  # No controller: stored values are applied later; apply and image refuse.
  out=$(luma-k90 set pref.pad-mode on 2>&1) || fail "set without a controller: $out"
  echo "$out" | grep -q "no controller is connected" || fail "no warning without a controller"
  err=$(luma-k90 apply 2>&1); [ $? = 1 ] && echo "$err" | grep -q "result 104, not connected" ||
    fail "apply without a controller: $err"
  luma-k90 image delete 2>/dev/null; [ $? = 1 ] || fail "image delete without a controller"
  grep -q "No LUMA-K90 controller is connected." <<<"$(luma-k90 list)" || fail "list without a controller"
  [ "$(luma-k90 --json list)" = "[]" ] || fail "list --json without a controller"
  # A profile is stored and waits for the next plug-in.
  export XDG_DATA_HOME="$HOME/data"
  luma-k90 set level -10dB >/dev/null 2>&1
  luma-k90 profile save later >/dev/null || fail "profile save without a controller"
  luma-k90 set level -19dB >/dev/null 2>&1
  out=$(luma-k90 profile use later) || fail "profile use without a controller: $out"
  [ "$out" = "Profile 'later' is stored; no controller is connected, its settings are sent at the next plug-in." ] ||
    fail "profile use without a controller printed: $out"
  [ "$(stored MaxLevel)" = 1 ] || fail "profile use without a controller did not store"
  ctl plug >/dev/null
  ctl clear-log
  luma-k90 apply >/dev/null && grep -q "^C003 0200$" <<<"$(writes)" || fail "the profile's level after plug-in"
  ctl unplug 1 >/dev/null

  # Usage reports.
  [ "$(luma-k90 reports)" = "Usage reports are on." ] || fail "reports status"
  luma-k90 reports off >/dev/null && [ "$(stored disableUsageReports)" = 1 ] || fail "reports off"
  [ "$(luma-k90 --json reports)" = '{"reports":"off"}' ] || fail "reports --json"

  # export, then import into an empty home: the same settings.
  luma-k90 set fx.bankB.slot4.type TRANS >/dev/null 2>&1
  luma-k90 set fx.bankB.slot4.beat 1/2 >/dev/null 2>&1
  luma-k90 set routing.usb2 mic >/dev/null 2>&1
  luma-k90 set pref.slow-speed-stabilizer on >/dev/null 2>&1
  python3 - "$(settings)" <<'PY'
import plistlib, sys
d = plistlib.load(open(sys.argv[1], "rb"))
d["posx"] = 10; d["launch"] = True
plistlib.dump(d, open(sys.argv[1], "wb"))
PY
  luma-k90 export "$work/export.json" >/dev/null || fail "export"
  shown=$(luma-k90 --json show)
  first=$HOME
  export HOME="$work/other-home" && mkdir -p "$HOME"
  luma-k90 import "$work/export.json" >/dev/null || fail "import"
  [ "$(luma-k90 --json show)" = "$shown" ] || fail "import into an empty home shows other settings"
  [ "$(stored disableUsageReports)" = 1 ] || fail "import lost the report switch"
  [ "$(stored posx)" = absent ] && [ "$(stored launch)" = absent ] || fail "exported program state"
  # An import with one bad value changes nothing.
  sed 's/"pref.pad-mode": *"[a-z]*"/"pref.pad-mode": "7"/' "$work/export.json" > "$work/bad.json"
  grep -q '"pref.pad-mode": "7"' "$work/bad.json" || fail "bad import file not made"
  luma-k90 set level -- "-5 dB" >/dev/null 2>&1
  before=$(md5sum < "$(settings)")
  luma-k90 import "$work/bad.json" 2>/dev/null; [ $? = 2 ] || fail "bad import accepted"
  [ "$(md5sum < "$(settings)")" = "$before" ] || fail "a bad import changed the settings file"
  # The earlier form, with the settings file's keys, still reads; its
  # numbers beyond a double or int64 are refused like any bad value.
  printf '{"format": "luma-k90-settings", "version": 1, "settings": {"MaxLevel": 2, "PADMode": 1}}' > "$work/v1.json"
  luma-k90 import "$work/v1.json" >/dev/null && [ "$(stored MaxLevel)" = 2 ] || fail "import of the earlier form"
  before=$(md5sum < "$(settings)")
  for bad in '123123e100000' '-1e400' '{"format": "luma-k90-settings", "version": 1, "settings": {"MaxLevel": 1e300}}' \
    '{"format": "luma-k90-settings", "version": 2, "settings": {"level": "-5 dB", "fx.live.slot1.level": -1e400}}'; do
    err=$(printf '%s' "$bad" | luma-k90 import - 2>&1)
    [ $? = 2 ] && [ "$(wc -l <<<"$err")" = 1 ] || fail "import of $bad: $err"
    err=$(printf '%s' "$bad" | luma-k90 --json import - 2>&1)
    python3 -c 'import json,sys; e = json.loads(sys.argv[1]); assert e["code"] == 2 and "nothing was changed" in e["error"], e' "$err" ||
      fail "import --json of $bad: $err"
  done
  [ "$(md5sum < "$(settings)")" = "$before" ] || fail "a refused import changed the settings file"
  export HOME=$first
  ;;

watch)
  luma-k90 --json watch --for 4 > "$work/watch.json" &
  watcher=$!
  sleep 1.5
  ctl set-effect 1 t 2 depth 5
  ctl set-selector 1 1 20
  wait $watcher || fail "watch exited $?"
  python3 - "$work/watch.json" <<'PY' || fail "watch printed: $(cat "$work/watch.json")"
import json, sys
events = [json.loads(l) for l in open(sys.argv[1])]
assert events[0]["event"] == "watching", events
assert any(e["event"] == "effect" and e["name"] == "fx.live.slot3.level" and e["value"] == "5"
           for e in events), events
assert any(e["event"] == "switch" and e["name"] == "input-selector.ch1" and e["value"] == "20"
           for e in events), events
PY
  luma-k90 watch --for 2 > "$work/watch.txt" &
  watcher=$!
  sleep 0.8
  ctl plug >/dev/null
  wait $watcher
  grep -q " plugged 0x01200000$" "$work/watch.txt" || fail "watch missed a plug: $(cat "$work/watch.txt")"
  ;;

unplug)
  # Unplugged while the setting write waits for the controller's answer:
  # the command ends with an error that says so, the value stays stored,
  # and after a re-plug the next command reaches the controller.
  ctl delay 1 3000
  timeout 20 luma-k90 set level "-10 dB" > "$work/unplug.out" 2>&1 &
  setter=$!
  for _ in $(seq 100); do
    ctl state | grep -q '"waiting":\[49155\]' && break
    sleep 0.1
  done
  ctl state | grep -q '"waiting":\[49155\]' || fail "the write never waited for an answer"
  unplugged=$(date +%s%N)
  ctl unplug 1
  wait $setter
  code=$?
  ended=$(date +%s%N)
  [ $code = 1 ] || fail "exit $code after the unplug: $(cat "$work/unplug.out")"
  grep -q "controller went away" "$work/unplug.out" || fail "printed: $(cat "$work/unplug.out")"
  [ "$(stored MaxLevel)" = 1 ] || fail "the level was not stored"
  echo "luma-k90 set: unplug to error $(((ended - unplugged) / 1000000)) ms"
  ctl plug >/dev/null
  ctl clear-log
  luma-k90 set level -- "-5 dB" >/dev/null || fail "set after the re-plug"
  [ "$(writes)" = "C003 0300" ] || fail "after the re-plug sent: $(writes)"
  ;;

profiles)
  # A round trip: save, change, use. The settings file ends as it was at
  # save, and the controller gets exactly the restore pass of apply.
  export XDG_DATA_HOME="$HOME/data"
  plist() { python3 -c 'import plistlib,sys,json; print(json.dumps(plistlib.load(open(sys.argv[1], "rb")), sort_keys=True, default=str))' "$(settings)"; }
  [ "$(luma-k90 profile list)" = "No profiles yet (luma-k90 profile save NAME makes one)." ] ||
    fail "profile list without profiles: $(luma-k90 profile list)"
  while read -r name value; do luma-k90 set "$name" "$value" >/dev/null || fail "set $name"; done <<'SET'
level -10dB
routing.usb3 aux
fx.bankB.slot4.type TRANS
fx.bankB.slot4.beat 1/2
fx.live.filter.param 9
pref.slow-speed-stabilizer on
pref.fader-start-sync on
SET
  out=$(luma-k90 profile save "Club Night") || fail "profile save: $out"
  [ "$out" = "Profile 'Club Night' saved (131 settings)." ] || fail "profile save printed: $out"
  [ -f "$XDG_DATA_HOME/luma-k90/profiles/Club Night.json" ] || fail "no profile file"
  saved=$(plist)
  exported=$(luma-k90 export -)
  while read -r name value; do luma-k90 set "$name" "$value" >/dev/null || fail "set $name"; done <<'SET'
level -19dB
routing.usb3 mic
fx.bankB.slot4.type ECHO
fx.live.filter.param 2
pref.slow-speed-stabilizer off
pref.fader-start-sync off
SET
  ctl clear-log
  out=$(luma-k90 profile use "Club Night") || fail "profile use: $out"
  grep -q "^Profile 'Club Night' is in use: every setting was written into the controller" <<<"$out" ||
    fail "profile use printed: $out"
  # Every key stored at save holds its value again (the keys the file
  # lacked then, the defaults, are now written out).
  python3 -c 'import json,sys
saved, now = json.loads(sys.argv[1]), json.loads(sys.argv[2])
wrong = {k: (v, now.get(k)) for k, v in saved.items() if now.get(k) != v}
assert not wrong, wrong' "$saved" "$(plist)" || fail "profile use did not give back every stored key"
  [ "$(luma-k90 export -)" = "$exported" ] || fail "profile use: other settings than at save"
  used=$(writes)
  ctl clear-log
  luma-k90 apply >/dev/null || fail "apply after profile use"
  [ "$used" = "$(writes)" ] || fail "profile use sent other requests than one restore pass"
  [ "$(wc -l <<<"$used")" = 124 ] || fail "profile use sent $(wc -l <<<"$used") writes, expected 124"
  grep -q "^C003 0200$" <<<"$used" && grep -q "^C002 030D$" <<<"$used" || fail "profile use did not send level and routing"
  [ "$(luma-k90 get fx.bankB.slot4.beat)" = 1/2 ] || fail "profile use: beat $(luma-k90 get fx.bankB.slot4.beat)"
  # A profile is the export's document: one exported from the other form reads too.
  python3 - "$XDG_DATA_HOME/luma-k90/profiles/Club Night.json" <<'PY' || fail "profile document"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["format"] == "luma-k90-settings" and d["version"] == 2, d
assert d["settings"]["level"] == "-10 dB" and d["settings"]["routing.usb3"] == "AUX", d["settings"]
assert "reports" not in d["settings"], "a profile carries the usage-report switch"
PY
  grep -q '^  level  *-10 dB$' <<<"$(luma-k90 profile show "Club Night")" || fail "profile show"
  # list, rename, delete and their refusals.
  luma-k90 profile save second >/dev/null
  [ "$(luma-k90 --json profile list)" = '["Club Night","second"]' ] || fail "list: $(luma-k90 --json profile list)"
  luma-k90 profile rename second "Club Night" 2>/dev/null; [ $? = 2 ] || fail "rename over a profile"
  luma-k90 profile rename second third >/dev/null || fail "rename"
  err=$(luma-k90 profile use thrid 2>&1); [ $? = 2 ] || fail "use of a missing profile"
  [ "$err" = "luma-k90: profile use: no profile 'thrid'; did you mean 'third'? (luma-k90 profile list names them)" ] ||
    fail "missing profile: $err"
  luma-k90 profile delete third >/dev/null && [ "$(luma-k90 profile list)" = "Club Night" ] || fail "delete"
  for bad in "" ".hidden" "a/b"; do
    luma-k90 profile save "$bad" 2>/dev/null; [ $? = 2 ] || fail "profile name '$bad' taken"
  done

  # Damaged, newer, unknown names, values out of range and numbers beyond
  # a double: refused whole with one line, nothing stored or sent.
  folder="$XDG_DATA_HOME/luma-k90/profiles"
  good="$folder/Club Night.json"
  while IFS='|' read -r name expression message; do
    python3 - "$good" "$folder/$name.json" "$expression" <<'PY'
import json, sys
text = open(sys.argv[1]).read()
d = json.loads(text)
s = d["settings"]
exec(sys.argv[3])
out = text if "text" in sys.argv[3] else json.dumps(d)
open(sys.argv[2], "w").write(out)
PY
    luma-k90 set level -- "-15 dB" >/dev/null
    ctl clear-log
    before=$(fingerprint)
    err=$(luma-k90 profile use "$name" 2>&1 >/dev/null)
    code=$?
    [ $code = 2 ] || fail "profile $name: exit $code"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && grep -qF -- "$message" <<<"$err" || fail "profile $name: $err"
    [ "$(fingerprint)" = "$before" ] || fail "profile $name changed the settings file or the controller"
  done <<'CASES'
damaged|text = text[:len(text) // 2]|not a JSON document
newer|d["version"] = 3|made by a newer version
unknown|s["levle"] = "-5 dB"|unknown setting 'levle'; did you mean 'level'?
range|s["fx.live.slot2.level"] = "128"|fx.live.slot2.level: '128' is not a value
beat|s["fx.bankB.slot4.beat"] = "1/5"|fx.bankB.slot4.beat: '1/5' is not a value
number|s["level"] = 5|'level' has a value that is not a text
huge|text = text.replace('"version": 2', '"version": 123123e100000')|a number is too large
tiny|text = text.replace('"version": 2', '"version": -1e400')|a number is too large
CASES
  ;;

profiles-two)
  # Two controllers: the restore pass sends the routing, level and
  # preferences to both, the effect banks to the first one found.
  export XDG_DATA_HOME="$HOME/data"
  luma-k90 set level -10dB >/dev/null && luma-k90 set pref.pad-mode on >/dev/null
  luma-k90 profile save two >/dev/null || fail "profile save with two controllers"
  luma-k90 set level -19dB >/dev/null && luma-k90 set pref.pad-mode off >/dev/null
  ctl clear-log
  luma-k90 profile use two >/dev/null || fail "profile use with two controllers"
  ctl log | python3 -c 'import json,sys
sent = {}
for line in sys.stdin:
  r = json.loads(line)
  if r["bmRequestType"] == 0x40 and r["bRequest"] == 3:
    sent.setdefault(r["controller"], []).append((r["wIndex"], r["wValue"]))
assert sorted(sent) == [1, 2], sent.keys()
for c, writes in sent.items():
  assert (0xC003, 0x0200) in writes, (c, "level")
assert max(len(w) for w in sent.values()) == 124, {c: len(w) for c, w in sent.items()}' ||
    fail "two controllers did not both get the profile"
  ;;

examples)
  # Every example of the help, the manual page and the README's command-line
  # section runs as printed, in that order, against one controller. A README
  # example shown with its error line must fail with that line.
  export XDG_DATA_HOME="$HOME/data"
  mkdir -p "$work/examples" && cd "$work/examples" || exit 1
  # The picture examples need the picture conversion (and ImageMagick to
  # make the photo); without them they are left out.
  [ -n "$convert" ] && "$convert" -size 64x64 xc:red photo.jpg
  {
    for command in "" set profile import "image send" get fx export; do
      # shellcheck disable=SC2086
      luma-k90 $command --help | sed -n 's/^  \(luma-k90 .*\)$/\1\t/p'
    done
    sed -n '/^\.SH EXAMPLES/,/^\.fi/p' "$source_dir/packaging/man/luma-k90.1" | grep '^luma-k90 ' | sed 's/\\-/-/g; s/$/\t/'
    python3 - "$source_dir/README.md" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
section = text.split("\n## The command line\n", 1)[1].split("\n## ", 1)[0]
lines = section.split("\n")
for i, line in enumerate(lines):
    m = re.match(r"    \$ (luma-k90 .*?)(\s+#.*)?$", line)
    if not m:
        continue
    after = lines[i + 1] if i + 1 < len(lines) else ""
    error = after.strip()[len("luma-k90: "):] if after.strip().startswith("luma-k90: ") else ""
    print(m.group(1) + "\t" + error)
PY
  } | awk '!seen[$0]++' > "$work/examples.txt"
  [ "$(wc -l < "$work/examples.txt")" -gt 20 ] || fail "too few examples found: $(cat "$work/examples.txt")"
  while IFS=$'\t' read -r example error; do
    case "$example" in *"image send"*) [ -f photo.jpg ] || continue ;; esac
    out=$(timeout -s INT 5 bash -o pipefail -c "$example" 2>&1 </dev/null)
    code=$?
    if [ -n "$error" ]; then
      ok=1
      [ $code = 2 ] || ok=0
      # The README shortens long lists with "...".
      while IFS= read -r -d '|' piece; do
        [ -z "$piece" ] || grep -qF -- "$piece" <<<"$out" || ok=0
      done < <(printf '%s|' "${error//.../|}")
      [ $ok = 1 ] || fail "example '$example' did not fail as shown ($code): $out"
    elif [ $code != 0 ] && ! { [[ "$example" == *watch* ]] && [ $code = 124 ]; }; then
      fail "example '$example' exited $code: $out"
    fi
  done < "$work/examples.txt"
  ;;

image)
  [ -n "$picture" ] || exit 0
  start=$(date +%s.%N)
  luma-k90 image send "$picture" > "$work/sent.txt" || fail "image send: $(cat "$work/sent.txt")"
  echo "image send of $(basename "$picture"): $(cat "$work/sent.txt")"
  ctl picture 1 "$work/received.jpg" >/dev/null || fail "the controller kept no picture"
  [ "$(head -c 2 "$work/received.jpg" | od -An -tx1 | tr -d ' ')" = ffd8 ] || fail "not a JPEG"
  luma-k90 image delete >/dev/null || fail "image delete"
  luma-k90 image send /etc/hostname 2>/dev/null; [ $? = 2 ] || fail "a text file was sent"
  # An OS/2 bitmap (12-byte info header) is valid but not read: said so.
  printf 'BM\0\0\0\0\0\0\0\0\032\0\0\0\014\0\0\0' > "$work/os2.bmp"
  status=0
  luma-k90 image send "$work/os2.bmp" 2> "$work/os2.txt" || status=$?
  [ "$status" = 2 ] || fail "an OS/2 bitmap gave exit status $status"
  grep -q "this kind of BMP file is not supported" "$work/os2.txt" ||
    fail "an OS/2 bitmap: $(cat "$work/os2.txt")"
  # On a terminal the connection's trace stays in the journal; --verbose
  # shows it.
  script -qec "luma-k90 image send '$picture'" /dev/null > "$work/terminal.txt" 2>&1 ||
    fail "image send on a terminal: $(cat "$work/terminal.txt")"
  ! grep -q "Device added\|IOHIDDeviceRef" "$work/terminal.txt" || fail "trace lines on the terminal"
  luma-k90 --verbose image send "$picture" 2> "$work/verbose.txt" >/dev/null || fail "image send --verbose"
  grep -q "Device added: count: 1" "$work/verbose.txt" || fail "--verbose without the trace: $(cat "$work/verbose.txt")"
  ;;
esac
exit $((failures > 0))
