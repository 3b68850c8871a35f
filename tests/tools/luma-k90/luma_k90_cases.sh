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
  [ "$(fingerprint)" = "$before" ] || fail "a refused command changed the settings file or the controller"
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
  sed 's/"PADMode": *[0-9]*/"PADMode": 7/' "$work/export.json" > "$work/bad.json"
  grep -q '"PADMode": 7' "$work/bad.json" || fail "bad import file not made"
  luma-k90 set level -- "-5 dB" >/dev/null 2>&1
  before=$(md5sum < "$(settings)")
  luma-k90 import "$work/bad.json" 2>/dev/null; [ $? = 2 ] || fail "bad import accepted"
  [ "$(md5sum < "$(settings)")" = "$before" ] || fail "a bad import changed the settings file"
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
  ;;
esac
exit $((failures > 0))
