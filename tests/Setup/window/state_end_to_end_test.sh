#!/usr/bin/env bash
# The installed setup utility's state line under Xvfb, on the FX and Pref
# tabs, as the emulated bus changes (the utility logs every line it shows):
#  - no controller: "not connected", and the FX page's first note says
#    changes wait for a controller;
#  - one controller: connected, with its serial number and firmware;
#  - every request failing (`ctl fail`): "not answering"; a box turned on
#    the Pref tab then is named as not sent, and is stored all the same;
#  - requests answered again and a second controller: two connected.
# Pictures setup-state-*.png go to the given folder.
#   state_end_to_end_test.sh <build folder> <folder for the pictures>
source "$(dirname "$0")/e2e_setup.sh"
write_settings '<key>currentTab</key><integer>2</integer>'
# The utility logs to stderr when that is a terminal: it runs in one.
printf '#!/bin/bash\nexec script -qefc %q /dev/null\n' "$(printf '%q' "$exe")" > "$work/in-terminal.sh"
chmod +x "$work/in-terminal.sh"

cat > "$work/inside.sh" <<'INSIDE'
SHOT_PREFIX=setup-state-
source "$SUPPORT"
EXE="$WORK/in-terminal.sh"
start_app
# One click on the empty page gives the window the keyboard (there is no
# window manager); the keys then go to it, the pointer out of the way.
at 15 760; xdotool click 1; sleep 0.3
xdotool mousemove 0 0
key() { xdotool key "$@"; sleep 0.4; }
# Waits up to 15 s for a state line holding the pattern.
line() {
  for _ in $(seq 1 75); do grep -q "state line: .*$1" "$WORK/app.log" && return 0; sleep 0.2; done
  echo "no state line with '$1'"; exit 1
}
line "Not connected"; shot none
"$emulator" ctl plug >/dev/null
settled || { echo "no connect handling"; exit 1; }
line "Connected: serial"; shot connected
"$emulator" ctl fail 1 all >/dev/null
line "does not answer"; shot failing
key ctrl+Next Tab space
line "did not reach"; shot not-sent
cp "$SETTINGS" "$WORK/failed-settings.plist"
"$emulator" ctl fail 1 off >/dev/null
"$emulator" ctl plug >/dev/null
line "2 controllers"; shot two
close_app
INSIDE

run_inside 0

grep "state line:" "$work/app.log" | sed 's/^.*state line: /  /'
grep -q "state line: Connected: serial [^ ,]\+, firmware [0-9a-f]\+\.[0-9a-f][0-9a-f]" "$work/app.log" ||
  fail "the connected line has no serial number or firmware"
python3 - "$work/failed-settings.plist" <<'PY' || fail "the change that did not reach the controller was not stored"
import plistlib, sys
assert plistlib.load(open(sys.argv[1], "rb")).get("LoopButtonMode") == 1
PY
echo "pictures: $shots/setup-state-{none,connected,failing,not-sent,two}.png"
