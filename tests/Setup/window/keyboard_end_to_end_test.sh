#!/usr/bin/env bash
# The installed setup utility used with the keyboard only, beside an
# emulated controller under Xvfb. The settings file holds a crossfader cut
# lag of 200, beyond the slider's end, which the command line can store.
#  - opening the window and the connect handling leave it at 200;
#  - on the Output tab, Tab reaches the second send channel's list, Return
#    opens it, Down Down Return chooses its second source (sent, stored);
#  - Ctrl+Tab goes to the FX tab; Tab reaches slot 1's list, whose type is
#    chosen with Return, Down, Return, and its beat slider, moved with
#    Right and End;
#  - Shift+Tab from the tab strip comes round to SAVE; Return asks, Tab
#    goes to the question's second button, Return saves into bank B;
#  - Ctrl+Page Down goes to the Pref tab, Tab and Space turn the 4-beat
#    loop box on; Ctrl+Q quits, storing the Pref tab.
# Pictures setup-keys-*.png (the focus ring on each step) go to the given
# folder.
#   keyboard_end_to_end_test.sh <build folder> <folder for the pictures>
source "$(dirname "$0")/e2e_setup.sh"
write_settings '<key>currentTab</key><integer>1</integer>
<key>CRFaderCutLag</key><integer>200</integer>'

cat > "$work/inside.sh" <<'INSIDE'
SHOT_PREFIX=setup-keys-
source "$SUPPORT"
start_app
"$emulator" ctl plug >/dev/null
settled || { echo "no connect handling"; exit 1; }
cp "$SETTINGS" "$WORK/opened-settings.plist"
# Keys go to the window; the pointer stays out of it.
# One click on the empty page gives the window the keyboard (there is no
# window manager); the keys then go to it, the pointer out of the way.
at 15 760; xdotool click 1; sleep 0.3
xdotool mousemove 0 0
key() { xdotool key "$@"; sleep 0.4; }

"$emulator" ctl clear-log >/dev/null
key Tab Tab; shot output-focus
key Return; shot output-list
key Down Down Return
"$emulator" ctl log > "$WORK/routing.log"

key ctrl+Tab; shot fx-tab
"$emulator" ctl clear-log >/dev/null
key Tab Tab Tab; shot fx-focus
key Return Down Return; sleep 0.5
key Tab; shot fx-slider
"$emulator" ctl clear-log >/dev/null
key Right; key End; sleep 0.3
"$emulator" ctl log > "$WORK/slider.log"

# The tab strip, then back round to SAVE.
key ctrl+Tab ctrl+shift+Tab
key shift+Tab; shot fx-save-focus
"$emulator" ctl clear-log >/dev/null
key Return; shot save-question
key Tab; shot save-question-second
key Return; sleep 0.5
"$emulator" ctl log > "$WORK/save.log"

key ctrl+Next; shot pref-tab
"$emulator" ctl clear-log >/dev/null
key Tab; shot pref-focus
key space; sleep 0.3
"$emulator" ctl log > "$WORK/pref.log"
xdotool key ctrl+q
for _ in $(seq 1 50); do kill -0 $app 2>/dev/null || exit 0; sleep 0.2; done
echo "still running after Ctrl+Q"; kill $app; exit 1
INSIDE

run_inside 0

python3 - "$work" "$settings" <<'PY' || fail "keyboard run"
import json, os, plistlib, sys
work, final = sys.argv[1], sys.argv[2]
def writes(name):
    rows = map(json.loads, open(os.path.join(work, name)))
    return [(r["wIndex"], r["wValue"]) for r in rows if r["bmRequestType"] == 64]
ITEM = 0xC20E

opened = plistlib.load(open(os.path.join(work, "opened-settings.plist"), "rb"))
assert opened.get("CRFaderCutLag") == 200, f"opening rewrote the cut lag: {opened.get('CRFaderCutLag')}"

routing = writes("routing.log")
print("routing:", [(hex(i), hex(v)) for i, v in routing])
assert routing == [(0xC002, 0x020A)], "the second source of send channel 2"

slider = writes("slider.log")
print("slider:", [(hex(i), hex(v)) for i, v in slider])
beats = [v for i, v in slider if i == ITEM and v & 0xFF00 == 0x8100]
assert len(beats) == 2 and beats[0] != beats[1], "Right, then End, moved slot 1's beat"

save = writes("save.log")
print("save:", len(save))
assert len(save) == 1 + 6 * 6 and all(v >> 13 == 1 for i, v in save[1:]), "saved into bank B"

pref = writes("pref.log")
print("pref:", [(hex(i), hex(v)) for i, v in pref])
assert [i for i, v in pref] == [0xC212], "the 4-beat loop box"

stored = plistlib.load(open(final, "rb"))
assert stored.get("currentTab") == 3, stored.get("currentTab")
assert stored.get("CRFaderCutLag") == 200, "the cut lag changed"
assert stored.get("LoopButtonMode") == 1, "the box's value was not stored"
PY
echo "pictures: $shots/setup-keys-*.png"
