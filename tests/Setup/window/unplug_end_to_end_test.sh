#!/usr/bin/env bash
# The installed setup utility unplugged while an effect write waits for the
# controller's answer, under Xvfb beside an emulated controller:
#  - the write ends (the value reaches the settings file, which the utility
#    writes once the request is over); the time from asking for the unplug
#    to the file's change, and the unplug command's own time, are printed;
#  - the utility goes on: a controller plugged in again gets the connect
#    handling's settings, and the window closes with its close button.
# Pictures setup-unplug-*.png go to the given folder.
#   unplug_end_to_end_test.sh <build folder> <folder for the pictures>
source "$(dirname "$0")/e2e_setup.sh"
write_settings '<key>currentTab</key><integer>2</integer>'

cat > "$work/inside.sh" <<'INSIDE'
SHOT_PREFIX=setup-unplug-
source "$SUPPORT"
start_app
key() { python3 -c 'import plistlib,sys; print(plistlib.load(open(sys.argv[1],"rb")).get(sys.argv[2],""))' "$SETTINGS" "$1"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
effect_item=49678  # wIndex of an effect slot's item

"$emulator" ctl plug >/dev/null
settled || { echo "no connect handling"; exit 1; }
sleep 4

# Slot 1's beat slider, its left end, while the controller answers effect
# writes late (and the status polls at once).
"$emulator" ctl delay 1 3000 $effect_item >/dev/null
before="$(key TEMP_BFX0_SliderH)"
at 160 270; xdotool click 1
waiting=""
for _ in $(seq 1 100); do
  if "$emulator" ctl state | grep -q "\"waiting\":\[$effect_item\]"; then waiting=yes; break; fi
  sleep 0.1
done
[ -n "$waiting" ] || { echo "the effect write never waited for an answer"; exit 1; }
asked=$(now_ms)
"$emulator" ctl unplug 1 >/dev/null
unplugged=$(now_ms)
# The settings file's time is when the write ended.
ended=""
for _ in $(seq 1 200); do
  if [ "$(key TEMP_BFX0_SliderH)" != "$before" ]; then
    ended=$(( $(date -r "$SETTINGS" +%s%N) / 1000000 - asked )); break
  fi
  sleep 0.05
done
echo "ended=${ended:-never} unplug=$(( unplugged - asked ))" > "$WORK/unplug.txt"
sleep 1
shot unplugged

"$emulator" ctl clear-log >/dev/null
"$emulator" ctl plug >/dev/null
settled || { echo "no connect handling after the re-plug"; exit 1; }
"$emulator" ctl log > "$WORK/replug.log"
shot replugged
close_app
INSIDE

run_inside 0

read -r ended unplug < "$work/unplug.txt"
echo "setup utility: the effect write ended ${ended#ended=} ms after the unplug was asked" \
  "(the unplug command took ${unplug#unplug=} ms)"
[ "$ended" != "ended=never" ] || fail "the effect write did not end after the unplug"
python3 - "$work/replug.log" <<'PY' || fail "the re-plugged controller got no settings"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
writes = [r for r in rows if r["bmRequestType"] == 64]
assert writes and all(r["controller"] == 2 for r in writes), rows[:3]
PY
echo "pictures: $shots/setup-unplug-{unplugged,replugged}.png"
