#!/usr/bin/env bash
# Installs what is missing, builds, installs the package into a local package
# root and runs it against an emulated controller.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

luma_install_deps
# The programs only: the tests are built by the test command.
LUMA_BUILD_TARGET=luma_programs luma_build
luma_install_local

export LUMA_K90_ROOT="$LUMA_LOCAL_ROOT"
bin="$LUMA_LOCAL_ROOT/bin"

echo
echo "== An emulated LUMA-K90 is plugged in; this is what the package sees of it:"
"$bin/luma-k90-emulator" run --controllers 1 -- "$bin/luma-k90-info"

echo
echo "== The command line against it, with a temporary home folder: a setting changed, the effect banks shown"
cli_home="$(mktemp -d)"
HOME="$cli_home" PATH="$bin:$PATH" "$bin/luma-k90-emulator" run --controllers 1 -- sh -c '
  set -x
  luma-k90 set fx.live.slot3.type "DUCKING ECHO"
  luma-k90 set fx.live.slot3.beat 1/4
  luma-k90-emulator ctl set-effect 1 t 0 depth 64
  luma-k90 show | grep -A8 "Effects, live"
  luma-k90 --json get fx.live.slot1.level --controller'
rm -rf "$cli_home"

echo
echo "== The agent at work: restore on plug-in, effect changes into the settings file, restore on re-plug"
bash agent/demo-agent.sh "$LUMA_LOCAL_ROOT"

echo
imagetool="$LUMA_LOCAL_ROOT/Applications/Veltran/LUMA-K90/LUMA-K90_ImageTransferTool.app/Contents/MacOS/LUMA-K90_ImageTransferTool"
# The X cookie is found through HOME unless XAUTHORITY names it; the tool gets
# a temporary HOME below, so name it before.
export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
if [ -z "${DISPLAY:-}" ]; then
  echo "== No display (DISPLAY is not set): the setup utility and the image transfer tool are left out"
elif ! xwd -root -silent -out /dev/null 2>/dev/null; then
  echo "== The display $DISPLAY cannot be reached from here: the setup utility and the image transfer tool are left out"
else
  # Its settings file goes to a temporary home folder; the file chooser still
  # starts in your Pictures folder. The picture the emulated controller keeps
  # at the end is saved into the build folder.
  tool_home="$(mktemp -d)"
  trap 'rm -rf "$tool_home"' EXIT
  pictures="$(xdg-user-dir PICTURES 2>/dev/null || echo "$HOME/Pictures")"
  mkdir -p "$tool_home/.config"
  if [ -n "$pictures" ] && [ -d "$pictures" ]; then
    printf 'XDG_PICTURES_DIR="%s"\n' "$pictures" > "$tool_home/.config/user-dirs.dirs"
  fi
  setup_utility="$LUMA_LOCAL_ROOT/Applications/Veltran/LUMA-K90/LUMA-K90 Setup.app/Contents/MacOS/LUMA-K90 Setup"
  echo "== The setup utility against an emulated controller"
  setup_limit=()
  if [ -t 0 ] && [ -t 1 ]; then
    echo "   Click through its tabs. Close the window to go on."
  else
    setup_limit=(timeout 20)
    echo "   Not run from a terminal: the window closes by itself after 20 seconds."
  fi
  # Its settings file goes to the same temporary home folder.
  HOME="$tool_home" XDG_CONFIG_HOME="$tool_home/.config" \
    "$bin/luma-k90-emulator" run --controllers 1 -- "${setup_limit[@]}" "$setup_utility" \
    >/dev/null 2> >(grep -v -e "Destroying IoctlClient with open stream" -e "^$" >&2) || true
  echo
  stored="$LUMA_BUILD_DIR/emulated-controller-picture.jpg"
  rm -f "$stored"
  limit=()
  echo "== The image transfer tool against an emulated controller"
  if [ -t 0 ] && [ -t 1 ]; then
    echo "   Open or drop a picture and press Transfer. Close the window to end the demo."
  else
    limit=(timeout 20)
    echo "   Not run from a terminal: the window closes by itself after 20 seconds."
  fi
  # A tool ended by the time limit leaves the emulator's note about its
  # open device behind; that note is dropped.
  # shellcheck disable=SC2016
  HOME="$tool_home" XDG_CONFIG_HOME="$tool_home/.config" \
    "$bin/luma-k90-emulator" run --controllers 1 -- sh -c '
      emulator="$1" stored="$2"
      shift 2
      "$@" >/dev/null 2>&1
      if "$emulator" ctl picture 1 "$stored" 2>/dev/null; then
        echo "   The emulated controller keeps a picture of $(stat -c %s "$stored") bytes, saved as $stored"
      else
        echo "   No picture was sent to the emulated controller."
      fi' sh "$bin/luma-k90-emulator" "$stored" "${limit[@]}" "$imagetool" \
    2> >(grep -v -e "Destroying IoctlClient with open stream" -e "^$" >&2) || true
fi
