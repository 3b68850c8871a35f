#!/usr/bin/env bash
# The Profiles menu of the installed setup utility, under Xvfb beside one
# emulated controller, driven with the keyboard after a click on the menu:
#  - a profile made with the command line (PAD mode and slow speed
#    stabilizer on) is switched to from the menu while both are off: the
#    settings file holds them again, the controller gets the restore pass,
#    and the Pref page shows both check boxes on at once;
#  - "Save Current Settings as Profile..." asks for a name and saves it;
#  - "Delete Profile" removes the chosen one.
# Pictures: setup-profiles-page, -menu, -switched, -prompt, -delete.
#   profiles_end_to_end_test.sh <build folder> <folder for the pictures>
source "$(dirname "$0")/e2e_setup.sh"
write_settings '<key>currentTab</key><integer>3</integer>'

cat > "$work/inside.sh" <<'INSIDE'
SHOT_PREFIX=setup-profiles-
source "$SUPPORT"
cli() { "$ROOT/bin/luma-k90" "$@" >/dev/null; }
cli set pref.pad-mode on && cli set pref.slow-speed-stabilizer on && cli profile save club &&
  cli set pref.pad-mode off && cli set pref.slow-speed-stabilizer off || { echo "no profile"; exit 1; }

# The menu bar's second title, right of the application menu.
profiles_menu() { xdotool mousemove --window "$window" 136 $((top - 14)) click 1; sleep 0.8; }
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.6; done; }

start_app
settled || { echo "no connect handling"; exit 1; }
shot page
"$emulator" ctl clear-log >/dev/null
profiles_menu
keys Down Down Right
shot menu
keys Return
sleep 5
shot switched
"$emulator" ctl log > "$WORK/switch.log"
cp "$SETTINGS" "$WORK/switched-settings.plist"

profiles_menu
keys Down Return
sleep 1
xdotool type --delay 50 "late set"
shot prompt
keys Return
sleep 2
ls "$HOME/.local/share/luma-k90/profiles" > "$WORK/after-save.txt"

profiles_menu
keys Down Down Down Right
shot delete
keys Return
sleep 2
ls "$HOME/.local/share/luma-k90/profiles" > "$WORK/after-delete.txt"
close_app
INSIDE

run_inside 1

python3 - "$work/switch.log" "$work/switched-settings.plist" <<'PY' || fail "switch to a profile"
import json, plistlib, sys
writes = [(r["wIndex"], r["wValue"]) for r in map(json.loads, open(sys.argv[1]))
          if r["bmRequestType"] == 64]
print("writes after the switch:", len(writes))
# One restore pass (124 writes) with PAD mode and the stabilizer on, and
# nothing more from the redrawn pages.
assert len(writes) == 124, len(writes)
assert (0xC214, 0x0100) in writes and (0xC22E, 0x0100) in writes, "the profile's values"
stored = plistlib.load(open(sys.argv[2], "rb"))
assert stored.get("PADMode") == 1 and stored.get("SlowSpeedStabilizer") == 1, stored
PY
[ "$(cat "$work/after-save.txt")" = "$(printf 'club.json\nlate set.json')" ] ||
  fail "save from the menu: $(cat "$work/after-save.txt")"
[ "$(cat "$work/after-delete.txt")" = "late set.json" ] ||
  fail "delete from the menu: $(cat "$work/after-delete.txt")"
differing() { compare -metric AE "$shots/setup-profiles-$1.png" "$shots/setup-profiles-$2.png" null: 2>&1 || true; }
[ "$(differing page switched)" != "0" ] || fail "the page did not show the profile's values"
echo "pictures: $shots/setup-profiles-{page,menu,switched,prompt,delete}.png"
