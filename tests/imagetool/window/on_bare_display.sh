#!/bin/sh
# Runs a program on an X display without a window manager (a bare Xvfb),
# after creating the atoms a window manager would have created: JUCE looks
# them up only if they exist and then uses atom 0, which the server refuses.
#   on_bare_display.sh <xprop> <program> [arguments...]
set -eu
xprop="$1"
shift
# The server may still be starting.
tries=0
until "$xprop" -root >/dev/null 2>&1; do
  tries=$((tries + 1))
  [ "$tries" -lt 50 ] || { echo "no X display at $DISPLAY"; exit 1; }
  sleep 0.1
done
for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE \
            WM_STATE _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN \
            _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_DIALOG \
            _NET_WM_WINDOW_TYPE_COMBO _NET_WM_WINDOW_TYPE_TOOLTIP \
            _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_ABOVE \
            _NET_FRAME_EXTENTS _NET_WORKAREA _MOTIF_WM_HINTS _NET_WM_NAME _NET_WM_ICON; do
  "$xprop" -root -f "$atom" 32i -set "$atom" 0
done
exec "$@"
