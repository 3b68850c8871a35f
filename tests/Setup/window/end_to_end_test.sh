#!/usr/bin/env bash
# The installed setup utility from start to end. Installs the build into a
# temporary package root, gives a temporary HOME a settings file that names
# the Pref tab, and runs the utility under Xvfb beside an emulated bus:
#  - it opens on the saved tab (its first picture equals the Pref tab's);
#  - plugging a controller in sends the utility's settings in their order
#    (the emulator's request log);
#  - without a controller the routing page blinks its warning;
#  - clicks on the tabs change the page (a picture of every tab is saved),
#    the selected tab running into the page;
#  - on the Output tab a routing source chosen with the mouse, and one with
#    the arrow keys and Return, are sent and stored (pictures of an open
#    list); the control tone chosen with the mixer's input switch elsewhere
#    opens the caution (picture), and moving the switch closes it;
#  - the About tab reads the emulated controller's firmware;
#  - the "LUMA-K90 AutoSetup" notification removes "launch";
#  - closing the window writes "currentTab", "posx" and "posy".
#   end_to_end_test.sh <build folder> <folder for the pictures>
source "$(dirname "$0")/e2e_setup.sh"
plist="$(dirname "$exe")/../Info.plist"
for key in "Device Name" "ProductID" "Application Display Device Name" CFBundleShortVersionString; do
  grep -q "<key>$key</key>" "$plist" || fail "Info.plist has no $key"
done
[ -d "$(dirname "$exe")/../Resources/LUMA-K90 AutoSetup.app" ] ||
  fail "the auto-setup tool is not inside the utility's Resources"

write_settings '<key>currentTab</key><integer>3</integer>'

cat > "$work/inside.sh" <<'INSIDE'
source "$SUPPORT"
start_app
tab() { at "$1" 58; xdotool click 1; sleep 0.6; }

shot start
# Without a controller the routing page says so and blinks its warning.
# It blinks once a second: pictures half a second apart until one differs,
# for at most 10 s, then one more (the checks below look at the icon).
tab 60; shot input-unplugged
for _ in $(seq 1 20); do
  sleep 0.5
  shot input-unplugged-later
  [ "$(compare -metric AE "$SHOTS/${SHOT_PREFIX}input-unplugged.png" \
       "$SHOTS/${SHOT_PREFIX}input-unplugged-later.png" null: 2>&1 || true)" != 0 ] && break
done
sleep 0.6; shot input-unplugged-latest
"$emulator" ctl plug >/dev/null
"$emulator" ctl set-firmware 1 0x0210 >/dev/null
settled || { echo "no connect handling"; exit 1; }
"$emulator" ctl log > "$WORK/connect.log"
tab 60;  shot input
tab 190; shot output
tab 300; shot fx
tab 410; shot pref

# Routing on the Output tab. Window rows from the top of the content: the
# pop-up of send channel c is centred at 471 + 32 c; its list opens right
# under it, entry e centred at 495 + 32 c + 18 e.
popup() { at 496 $((471 + 32 * $1)); xdotool click 1; sleep 0.6; }
entry() { at 496 $((495 + 32 * $1 + 18 * $2)); xdotool click 1; sleep 0.6; }
tab 190
"$emulator" ctl clear-log >/dev/null
popup 2; at 496 $((495 + 64 + 18 * 3)); shot list
xdotool click 1; sleep 0.6
popup 1; xdotool key Down Down Return; sleep 0.6
popup 0; entry 0 0; shot caution
"$emulator" ctl set-selector 1 1 6 >/dev/null
sleep 1; shot caution-closed
# The output level's list, under its button at 659, closed by Escape.
at 496 659; xdotool click 1; sleep 0.6; shot list-level
xdotool key Escape; sleep 0.4
save_log routing.log 3
cp "$SETTINGS" "$WORK/routing-settings.plist"
"$emulator" ctl clear-log >/dev/null
tab 520; shot about
"$emulator" ctl log > "$WORK/about.log"
# The auto-setup tool's notification clears a "launch" that arrived meanwhile.
printf '<plist version="1.0"><dict><key>launch</key><true/></dict></plist>' > "$SETTINGS"
dbus-send --session --type=signal /com/veltronic/LUMAK90/Notification \
  com.veltronic.LUMAK90.Notification.Posted string:"LUMA-K90 AutoSetup" dict:string:int64:"none",0
sleep 1
close_app
INSIDE

run_inside 0

# Opened on the saved tab: the first picture is the Pref tab's; the tabs differ.
# The state line at the bottom (connected or not) is left out.
differing() {
  local a="$work/page-$1.png" b="$work/page-$2.png" size
  size="$(identify -format '%wx%[fx:h-24]+0+0' "$shots/setup-$1.png")"
  convert "$shots/setup-$1.png" +repage -crop "$size" +repage "$a"
  convert "$shots/setup-$2.png" +repage -crop "$size" +repage "$b"
  # A fractional scale repaints region edges a shade apart: slight
  # differences do not count.
  compare -metric AE -fuzz 15% "$a" "$b" null: 2>&1 || true
}
[ "$(differing start pref)" = "0" ] || fail "the window did not open on the saved Pref tab"
[ "$(differing input pref)" != "0" ] || fail "a tab click did not change the page"

# The connect sequence: routing, output level and the deck settings in
# their order, then the effect banks.
python3 - "$work/connect.log" <<'PY' || fail "connect sequence"
import json, sys
writes = [json.loads(l)["wIndex"] for l in open(sys.argv[1]) if '"bmRequestType":64' in l]
expected = [0xC002, 0xC002, 0xC002, 0xC003, 0xC212, 0xC223, 0xC214, 0xC211, 0xC215, 0xC226, 0xC227]
print("writes:", [hex(w) for w in writes[:14]], "...", len(writes))
assert writes[:len(expected)] == expected, "settings order"
rest = writes[len(expected):]
assert rest and rest[0] == 0xC20D, "the effect banks follow, filter first"
assert {0xC20E, 0xC21F, 0xC210} <= set(rest), "effects, Q5 and smoothing"
PY
# The routing choices: CROSSFADER B on channel 2 by mouse, the second
# entry of channel 1 by keys, channel 0's control tone; sent in that order
# and stored.
python3 - "$work/routing.log" "$work/routing-settings.plist" <<'PY' || fail "routing choices"
import json, plistlib, sys
writes = [(r["wIndex"], r["wValue"]) for r in map(json.loads, open(sys.argv[1]))
          if r["bmRequestType"] == 64]
print("routing writes:", [(hex(i), hex(v)) for i, v in writes])
assert writes == [(0xC002, 0x0308), (0xC002, 0x020A), (0xC002, 0x0103)], "routing requests"
stored = plistlib.load(open(sys.argv[2], "rb"))
assert [stored.get(f"Output{c}") for c in range(3)] == [0, 1, 3], f"stored routing: {stored}"
PY
# Pictures cropped in the content's coordinates (the window's border and
# bars taken off; the content shown at 85 % without its top 44 rows).
geometry="$(identify -format '%w %h' "$shots/setup-caution.png")"
width=${geometry% *}; height=${geometry#* }
# The whole window fits a 1024 x 768 screen, a desktop panel left over.
[ "$width" -le 1024 ] && [ "$height" -le 700 ] || fail "the window is $width x $height"
dx=$(( (width - 527) / 2 )); dy=$(( height - 643 - dx ))
s() { local v=$(( $1 * 85 / 100 )); echo $(( v > 0 ? v : 1 )); }
crop() {
  convert "$shots/setup-$1.png" +repage \
    -crop "$(s "$2")x$(s "$3")+$(( $(s "$4") + dx ))+$(( $(s $(($5 - 44))) + dy ))" +repage "$work/$1-$6.png"
}
differ() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 || true)" != "0" ]; }
# The caution stood over the page and went when the switch moved.
crop caution 418 137 88 412 region; crop caution-closed 418 137 88 412 region
differ caution-region caution-closed-region ||
  fail "no caution opened, or it did not close when the switch moved"
# The warning blinks beside "NotConnected" while no controller is there.
crop input-unplugged 24 24 28 128 icon; crop input-unplugged-later 24 24 28 128 icon
crop input-unplugged-latest 24 24 28 128 icon
differ input-unplugged-icon input-unplugged-later-icon ||
  differ input-unplugged-later-icon input-unplugged-latest-icon || fail "the warning did not blink"
# The selected tab runs into the page: no dark row between them.
crop input 1 10 40 70 tab  # beside the label
darkest="$(convert "$work/input-tab.png" -colorspace Gray -format '%[fx:int(255*minima)]' info:)"
[ "$darkest" -gt 150 ] || fail "a dark gap between the selected tab and the page ($darkest)"
grep -q '"wIndex":49153' "$work/about.log" || fail "the About tab did not read the firmware"

# Closing wrote the three keys; the last tab clicked was About.
grep -A1 "<key>currentTab</key>" "$settings" | grep -q "<integer>4</integer>" ||
  fail "currentTab not written: $(cat "$settings")"
! grep -q "<key>launch</key>" "$settings" || fail "the AutoSetup notification left launch"
grep -q "<key>posx</key>" "$settings" && grep -q "<key>posy</key>" "$settings" ||
  fail "window position not written"
echo "pictures: $shots/setup-{start,input-unplugged,input,output,list,list-level,caution,caution-closed,fx,pref,about}.png"
