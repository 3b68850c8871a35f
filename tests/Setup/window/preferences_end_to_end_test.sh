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
source "$(dirname "$0")/e2e_setup.sh"
write_settings '<key>currentTab</key><integer>3</integer>'

cat > "$work/inside.sh" <<'INSIDE'
SHOT_PREFIX=setup-pref-
source "$SUPPORT"
# A click at (x, y) of the content measured from the bottom left, as the
# page's layout gives it.
click() {
  at "$1" $((800 - $2)); xdotool click 1
  sleep 0.5
}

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
at 80 $((800 - 255)); sleep 0.2
shot list
xdotool click 1; sleep 0.8
# The keyboard focus back on the tab strip, where it is after a start.
at 410 58; xdotool click 1; sleep 0.4
shot toggled
save_log changes.log 9
cp "$SETTINGS" "$WORK/changed-settings.plist"
close_app

"$emulator" ctl clear-log >/dev/null
start_app
settled || { echo "no connect handling after the restart"; exit 1; }
shot restarted
"$emulator" ctl log > "$WORK/restart.log"
close_app
INSIDE

run_inside 1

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
# A fractional scale repaints region edges a shade apart: slight differences
# do not count.
differing() {
  compare -metric AE -fuzz 15% "$shots/setup-pref-$1.png" "$shots/setup-pref-$2.png" null: 2>&1 || true
}
[ "$(differing page toggled)" != "0" ] || fail "the page did not change with the clicks"
[ "$(differing toggled restarted)" = "0" ] || fail "the restarted page differs: $(differing toggled restarted) pixels"
echo "pictures: $shots/setup-pref-{page,list,toggled,restarted}.png"
