#!/usr/bin/env bash
# Benchmark: the installed setup utility's processor use while it sits idle
# under Xvfb beside one emulated controller, in every state a user leaves
# it in: each tab, the pointer over a pop-up, an open list, the caution and
# the save question. Each state is held for the given seconds and measured
# from the utility's user and system time (/proc/PID/stat). Reports each as
# a percentage of one core and as a ratio against the yardstick measured in
# the same run: the same utility on its About tab, the page with nothing
# that moves. It fails only when the run fails. A picture of every state
# goes to the given folder (setup-idle-*.png).
#   idle_cpu_benchmark.sh <build folder> <folder for the pictures> [seconds]
seconds="${3:-20}"
source "$(dirname "$0")/e2e_setup.sh"
write_settings '<key>currentTab</key><integer>0</integer>'

cat > "$work/inside.sh" <<'INSIDE'
SHOT_PREFIX=setup-idle-
source "$SUPPORT"
start_app
settled || { echo "no connect handling"; exit 1; }
tab() { at "$1" 58; xdotool click 1; sleep 0.6; }
away() { xdotool mousemove 0 0; sleep 0.3; }
popup() { at 496 $((471 + 32 * $1)); xdotool click 1; sleep 0.6; }
entry() { at 496 $((495 + 32 * $1 + 18 * $2)); xdotool click 1; sleep 0.6; }
ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
# measure <state>: holds the state, then logs "<state> <percent of a core>".
measure() {
  sleep 1
  local before after
  before="$(ticks)"
  sleep "$SECONDS_PER_STATE"
  after="$(ticks)"
  shot "$1"
  echo "$1 $(( (after - before) * 100000 / $(getconf CLK_TCK) / SECONDS_PER_STATE ))" \
    >> "$WORK/idle.txt"
}

tab 60;  away; measure input
at 496 471; measure input-hover
tab 190; away; measure output
at 496 471; measure output-hover
popup 2; at 496 $((495 + 64 + 18 * 3)); measure list
xdotool click 1; sleep 0.6
popup 1; xdotool key Down Down Return; sleep 0.6
popup 0; entry 0 0; away; measure caution
"$emulator" ctl set-selector 1 1 6 >/dev/null; sleep 1
tab 300; away; measure fx
tab 410; away; measure pref
# The save question from the FX page's SAVE button, by the keyboard.
tab 300; at 15 760; xdotool click 1; sleep 0.3; away
xdotool key ctrl+Tab; sleep 0.4; xdotool key ctrl+shift+Tab; sleep 0.4
xdotool key shift+Tab; sleep 0.4; xdotool key Return; sleep 0.6
measure save-question
xdotool key Escape; sleep 0.4
# Last, well after the start-up: the yardstick.
tab 520; away; measure about
close_app
INSIDE

export SECONDS_PER_STATE="$seconds"
run_inside 1

# Thousandths of a percent in the log; the About tab is the yardstick.
python3 - "$work/idle.txt" <<'PY'
import sys
rows = [line.split() for line in open(sys.argv[1])]
use = {name: int(value) / 1000 for name, value in rows}
yardstick = use["about"]
print(f"{'state':15} {'% of a core':>11} {'/ About':>8}")
for name, percent in use.items():
    ratio = percent / yardstick if yardstick > 0 else float("inf")
    print(f"{name:15} {percent:11.2f} {ratio:8.2f}")
print(f"highest: {max(use.values()):.2f} % of a core")
PY
echo "pictures: $shots/setup-idle-*.png"
