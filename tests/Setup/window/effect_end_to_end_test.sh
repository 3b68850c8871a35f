#!/usr/bin/env bash
# The installed setup utility's FX page beside an emulated controller under
# Xvfb, driven with xdotool:
#  - an effect chosen in a slot's list is sent with its defaults, and Q5 and
#    smoothing go off (the emulator's request log); a picture of the open list;
#  - a click on a beat slider sends the beat code of that position;
#  - BANK A recalls bank A (DUB ECHO at 6, REVERB with size 50 % in slot 1)
#    into the live bank, filter first;
#  - SAVE asks (picture) and "BANK B" writes every item into bank B;
#  - an effect changed on the controller shows on the page and is stored in
#    the live bank's settings (waited for up to 15 s; the time it took is
#    printed), with no write sent back.
# Pictures setup-fx-*.png go to the given folder. With LUMA_FX_MEASURE_CPU
# set, the utility's CPU time over one idle minute on the page is printed.
#   effect_end_to_end_test.sh <build folder> <folder for the pictures>
source "$(dirname "$0")/e2e_setup.sh"
write_settings '<key>currentTab</key><integer>2</integer>
<key>BANKA_Filter</key><integer>773</integer>
<key>BANKA_BFX0_Type</key><integer>9</integer><key>BANKA_BFX0_SliderH</key><integer>35</integer>
<key>BANKA_BFX0_SliderM</key><integer>2</integer><key>BANKA_BFX0_SliderL</key><integer>50</integer>'

cat > "$work/inside.sh" <<'INSIDE'
SHOT_PREFIX=setup-fx-
source "$SUPPORT"
start_app
# Content coordinates from the top left.
click() { at "$1" "$2"; xdotool click 1; sleep 0.6; }
key() { python3 -c 'import plistlib,sys; print(plistlib.load(open(sys.argv[1],"rb")).get(sys.argv[2],""))' "$SETTINGS" "$1"; }

"$emulator" ctl plug >/dev/null
# The status poll starts four seconds after the connect handling.
settled || { echo "no connect handling"; exit 1; }
sleep 4
shot page

# Slot 1: its list (pop-up centred at 199, 230; entry e at 255 + 18 e),
# FLANGER is entry 13.
"$emulator" ctl clear-log >/dev/null
click 199 230
at 178 $((255 + 18 * 13)); shot list
xdotool click 1; sleep 0.8
save_log choice.log 5
# Its beat slider's left end: position 1.
"$emulator" ctl clear-log >/dev/null
click 160 270
save_log slider.log 1

# BANK A (centred at 199, 750).
"$emulator" ctl clear-log >/dev/null
click 199 750; sleep 0.5
shot recall
save_log recall.log 5
cp "$SETTINGS" "$WORK/recall-settings.plist"

# SAVE (511, 750), then the question's middle button, "BANK B".
"$emulator" ctl clear-log >/dev/null
click 511 750; shot save-question
click 310 426; sleep 0.5
save_log save.log 37
cp "$SETTINGS" "$WORK/save-settings.plist"

# On the controller: slot 3 becomes DELAY (type code 4) with Q5 on.
"$emulator" ctl clear-log >/dev/null
before="$(key TEMP_BFX2_Type)"
start=$(date +%s%N)
"$emulator" ctl set-effect 1 t 2 type 4 >/dev/null
"$emulator" ctl set-effect 1 t 2 q5 1 >/dev/null
followed=""
deadline=$(( start + 15000000000 ))
while [ "$(date +%s%N)" -lt "$deadline" ]; do
  if [ "$(key TEMP_BFX2_Type)" = "8" ] && [ "$(key TEMP_BFX2_Q5mode)" = "1" ]; then
    followed=$(( ($(date +%s%N) - start) / 1000000 )); break
  fi
  sleep 0.05
done
echo "followed=${followed:-never} before=$before" > "$WORK/follow.txt"
at 20 780
shot hardware
sleep 1.5
"$emulator" ctl log > "$WORK/hardware.log"
cp "$SETTINGS" "$WORK/hardware-settings.plist"

if [ -n "${LUMA_FX_MEASURE_CPU:-}" ]; then
  ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
  a=$(ticks); sleep 60; b=$(ticks)
  echo "idle minute on the FX page: $(( (b - a) * 1000 / $(getconf CLK_TCK) )) ms of CPU" > "$WORK/cpu.txt"
  cat "$WORK/cpu.txt" >&2
fi
close_app
INSIDE

run_inside 0

python3 - "$work" <<'PY' || fail "effect requests"
import json, os, plistlib, sys
work = sys.argv[1]
def writes(name):
    rows = map(json.loads, open(os.path.join(work, name)))
    return [(r["wIndex"], r["wValue"]) for r in rows if r["bmRequestType"] == 64]
def settings(name):
    return plistlib.load(open(os.path.join(work, name), "rb"))
ITEM, FILTER, Q5, TAIL = 0xC20E, 0xC20D, 0xC21F, 0xC210
LIVE = 0x8000  # live bank, slot 0

# FLANGER (type code 2) in slot 1, smoothing and Q5 off, then the type's
# defaults: beat position 7 ("4", code 12) and parameter 8.
choice = writes("choice.log")
print("choice:", [(hex(i), hex(v)) for i, v in choice])
assert choice[:3] == [(ITEM, LIVE | 0x0002), (TAIL, LIVE), (Q5, LIVE)], "type, then the switches"
assert choice[3:5] == [(ITEM, LIVE | 0x0100 | 12), (ITEM, LIVE | 0x0200 | 8)], "the defaults"

slider = writes("slider.log")
print("slider:", [(hex(i), hex(v)) for i, v in slider])
assert slider == [(ITEM, LIVE | 0x0100 | 5)], "beat position 1 of FLANGER is code 5"

# Bank A into the live bank: its filter DUB ECHO (code 0x400) at 5 first,
# then slot 1's REVERB (type code 1), size code 35, parameter 2, depth 50.
recall = writes("recall.log")
print("recall:", [(hex(i), hex(v)) for i, v in recall])
assert recall[0] == (FILTER, 0x4405), "the bank's filter first"
slot1 = [(i, v) for i, v in recall if i == ITEM and v & 0xFC00 == LIVE]
assert slot1 == [(ITEM, LIVE | 0x0001), (ITEM, LIVE | 0x0100 | 35), (ITEM, LIVE | 0x0200 | 2),
                 (ITEM, LIVE | 0x0300 | 50)], "slot 1"
stored = settings("recall-settings.plist")
assert stored.get("TEMP_BFX0_Type") == 9 and stored.get("TEMP_BFX0_SliderH") == 35, stored

# Everything into bank B (bank code 1): the filter, four items, Q5 and
# smoothing of six slots.
save = writes("save.log")
print("save:", len(save), [(hex(i), hex(v)) for i, v in save[:6]])
assert len(save) == 1 + 6 * 6, "every item of every slot"
assert save[0][0] == FILTER and save[0][1] >> 12 == 1, "the filter into bank B"
assert all(v >> 13 == 1 for i, v in save[1:]), "the slots into bank B"
stored = settings("save-settings.plist")
assert stored.get("BANKB_Filter") == 773 and stored.get("BANKB_BFX0_SliderH") == 35, stored

# The controller's change: followed, stored, not sent back.
follow = open(os.path.join(work, "follow.txt")).read()
print(follow.strip())
assert "followed=never" not in follow, "the page did not follow the controller within 15 s"
assert writes("hardware.log") == [], "a write went back to the controller"
stored = settings("hardware-settings.plist")
assert stored.get("TEMP_BFX2_Type") == 8 and stored.get("TEMP_BFX2_Q5mode") == 1, stored
PY
[ -z "${LUMA_FX_MEASURE_CPU:-}" ] || cat "$work/cpu.txt"
echo "pictures: $shots/setup-fx-{page,list,recall,save-question,hardware}.png"
