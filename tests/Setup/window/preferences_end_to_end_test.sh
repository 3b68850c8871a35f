#!/usr/bin/env bash
# The Pref page of the installed setup utility, under Xvfb beside one
# emulated controller. The utility opens on the Pref tab with the library's
# defaults; then, with the mouse:
#  - the four check boxes are toggled, the time display pair is clicked on
#    "Elapsed" twice, the RPM pair on "Long press", the loop length and cut
#    lag sliders are moved and a crossfader curve is chosen from its list;
#    each change goes over the wire at once, exactly once, and is stored in
#    the settings file;
#  - after a restart the page looks the same, start-up writes nothing but
#    the crossfader curve, and the connect handling sends the kept values.
# Pictures: setup-pref-page (as opened), setup-pref-list (the open curve
# list), setup-pref-toggled (after the changes), setup-pref-restarted.
#   preferences_end_to_end_test.sh <build folder> <folder for the pictures>
set -euo pipefail
build="$1"
shots="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root="$work/root"
cmake -DCMAKE_INSTALL_PREFIX="$root" -P "$build/cmake_install.cmake" >/dev/null
entry="$root/share/applications/luma-k90-setup.desktop"
exe="$(sed -n 's/^Exec="\(.*\)"$/\1/p' "$entry")"
[ -x "$exe" ] || fail "the desktop entry names no installed program: $exe"

home="$work/home"
settings="$home/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist"
mkdir -p "$(dirname "$settings")" "$shots"
cat > "$settings" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>currentTab</key><integer>3</integer></dict></plist>
PLIST

cat > "$work/inside.sh" <<'INSIDE'
set -u
emulator="$ROOT/bin/luma-k90-emulator"
writes() { "$emulator" ctl log | grep -c '"bmRequestType":64' || true; }
# Waits until the connect handling has sent the settings and nothing more
# arrives for a second.
settled() {
  local last=-1 now
  for _ in $(seq 1 30); do
    now="$(writes)"
    [ "$now" -ge 11 ] && [ "$now" = "$last" ] && return 0
    last="$now"
    sleep 1
  done
  return 1
}
start_app() {
  "$EXE" >> "$WORK/app.log" 2>&1 &
  app=$!
  window="$(timeout 30 xdotool search --sync --onlyvisible --name 'LUMA-K90' | head -n 1)"
  [ -n "$window" ] || { echo "no window"; kill $app; exit 1; }
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  top=$((HEIGHT - 800))     # title and menu bars above the 620 x 800 content
  left=$(((WIDTH - 620) / 2))
}
close_app() {
  xdotool mousemove --window "$window" $((WIDTH - 14)) 10 click 1
  for _ in $(seq 1 50); do kill -0 $app 2>/dev/null || return 0; sleep 0.2; done
  echo "still running after the close button"; kill $app; exit 1
}
shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOTS/setup-pref-$1.png"; }
# A click at (x, y) of the content measured from the bottom left, as the
# page's layout gives it.
click() {
  xdotool mousemove --window "$window" $((left + $1)) $((top + 800 - $2)) click 1
  sleep 0.5
}
mark() { "$emulator" ctl log | grep -c '"bmRequestType":64' > "$WORK/mark-$1" || true; }

start_app
settled || { echo "no connect handling"; exit 1; }
shot page
"$emulator" ctl clear-log >/dev/null
# Check boxes: centre of a box on its row (box rows 678, 544, 418, 204).
click 40 686   # 4-beat loop on
click 40 552   # PAD mode on
click 40 426   # hot cue countdown off (on by default)
click 40 212   # slow speed stabilizer on
# Radio pairs (rows 474 and 264): "Elapsed" twice, then "Long press".
click 40 482
click 40 482
click 240 272
# Sliders (x 86 to 306, knob centre from 93 to 299): loop length index 2 on
# the row at 642, cut lag 26 on the row at 358.
click $((93 + 206 * 2 / 6)) 652
click $((93 + 206 / 2)) 368
# The curve pop-up (x 32 to 202, y 328 to 348) opens its list below; the
# last entry ("LARGE") is the band 26 to 44 above the list's bottom at 220.
click 110 338
xdotool mousemove --window "$window" $((left + 80)) $((top + 800 - 255)); sleep 0.5
shot list
xdotool click 1; sleep 0.8
shot toggled
"$emulator" ctl log > "$WORK/changes.log"
cp "$SETTINGS" "$WORK/changed-settings.plist"
close_app

"$emulator" ctl clear-log >/dev/null
start_app
settled || { echo "no connect handling after the restart"; exit 1; }
shot restarted
"$emulator" ctl log > "$WORK/restart.log"
close_app
INSIDE

status=0
ROOT="$root" EXE="$exe" WORK="$work" SHOTS="$shots" HOME="$home" LUMA_K90_ROOT="$root" \
  SETTINGS="$settings" dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$root/bin/luma-k90-emulator" run --controllers 1 -- bash "$work/inside.sh" || status=$?
[ $status -eq 0 ] || { cat "$work/app.log" >&2; fail "the run ended with $status"; }

# Each change went over the wire once, in the order made: the setting's
# request and its code (loop length index 2 is 0x0A00, curve 3 is 0x0200).
python3 - "$work/changes.log" "$work/changed-settings.plist" <<'PY' || fail "preference changes"
import json, plistlib, sys
writes = [(r["wIndex"], r["wValue"]) for r in map(json.loads, open(sys.argv[1]))
          if r["bmRequestType"] == 64]
print("writes:", [(hex(i), hex(v)) for i, v in writes])
expected = [(0xC212, 0x0100), (0xC214, 0x0100), (0xC227, 0x0000), (0xC22E, 0x0100),
            (0xC226, 0x0000), (0xC22D, 0x0100), (0xC223, 0x0A00), (0xC211, 0x1A00),
            (0xC215, 0x0200)]
assert writes == expected, "preference requests"
stored = plistlib.load(open(sys.argv[2], "rb"))
kept = {"LoopButtonMode": 1, "LoopLength": 2, "PADMode": 1, "HotcueCntDwn": 0,
        "SlowSpeedStabilizer": 1, "TimeDispMode": 0, "RpmButtonMode": 1,
        "CRFaderCutLag": 26, "CRFaderSmoothing": 3}
wrong = {k: stored.get(k) for k, v in kept.items() if stored.get(k) != v}
assert not wrong, f"stored values: {wrong}"
PY
# After the restart: before the connect handling only the curve is sent;
# the connect handling sends the kept values.
python3 - "$work/restart.log" <<'PY' || fail "restart"
import json, sys
writes = [(r["wIndex"], r["wValue"]) for r in map(json.loads, open(sys.argv[1]))
          if r["bmRequestType"] == 64]
first_routing = next(i for i, w in enumerate(writes) if w[0] == 0xC002)
print("before the connect handling:", [(hex(i), hex(v)) for i, v in writes[:first_routing]])
assert writes[:first_routing] == [(0xC215, 0x0200)], "start-up writes"
sent = dict(writes[first_routing:first_routing + 11])
assert sent[0xC212] == 0x0100 and sent[0xC223] == 0x0A00 and sent[0xC214] == 0x0100, sent
assert sent[0xC211] == 0x1A00 and sent[0xC215] == 0x0200 and sent[0xC226] == 0 and sent[0xC227] == 0
PY
# The page drew the changes and looks the same after the restart.
differing() { compare -metric AE "$shots/setup-pref-$1.png" "$shots/setup-pref-$2.png" null: 2>&1 || true; }
[ "$(differing page toggled)" != "0" ] || fail "the page did not change with the clicks"
[ "$(differing toggled restarted)" = "0" ] || fail "the restarted page differs: $(differing toggled restarted) pixels"
echo "pictures: $shots/setup-pref-{page,list,toggled,restarted}.png"
