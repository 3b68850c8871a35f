# Window helpers of the setup utility's end-to-end tests, sourced by the
# script that runs inside their surroundings (see e2e_setup.sh). Pictures
# are named "$SHOTS/$SHOT_PREFIX<name>.png".
set -u
emulator="$ROOT/bin/luma-k90-emulator"
SHOT_PREFIX="${SHOT_PREFIX:-setup-}"

# Write requests in the emulator's log.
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

# Saves the emulator's request log as "$WORK/<name>" once it holds at least
# <count> write requests and has not grown for half a second; after 15 s it
# saves what there is, for the checks to judge.
save_log() {
  local last=-1 now
  for _ in $(seq 1 30); do
    now="$(writes)"
    [ "$now" -ge "$2" ] && [ "$now" = "$last" ] && break
    last="$now"
    sleep 0.5
  done
  "$emulator" ctl log > "$WORK/$1"
}

# The window shows its 620 x 800 content without the top 44 rows, at 85 %:
# 527 x 643 pixels. Tests speak in the content's coordinates.
CONTENT_CUT=44
CONTENT_WIDTH=527
CONTENT_HEIGHT=643
sx() { echo $(( $1 * 85 / 100 )); }
sy() { echo $(( ($1 - CONTENT_CUT) * 85 / 100 )); }

# Starts the utility and waits for its window: sets app, window, X, Y,
# WIDTH, HEIGHT and the content's top and left edges in the window.
start_app() {
  "$EXE" >> "$WORK/app.log" 2>&1 &
  app=$!
  window="$(timeout 30 xdotool search --sync --onlyvisible --name 'LUMA-K90' | head -n 1)"
  [ -n "$window" ] || { echo "no window"; kill $app; exit 1; }
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$(((WIDTH - CONTENT_WIDTH) / 2))
  top=$((HEIGHT - CONTENT_HEIGHT - left))  # title and menu bars above the content
}

# Closes the window with its close button and waits for the utility to end.
close_app() {
  xdotool mousemove --window "$window" $((WIDTH - 14)) 10 click 1
  for _ in $(seq 1 50); do kill -0 $app 2>/dev/null || return 0; sleep 0.2; done
  echo "still running after the close button"; kill $app; exit 1
}

shot() { import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$SHOTS/$SHOT_PREFIX$1.png"; }

# The pointer to (x, y) of the content, measured from the top left.
at() { xdotool mousemove --window "$window" $((left + $(sx "$1"))) $((top + $(sy "$2"))); sleep 0.3; }
