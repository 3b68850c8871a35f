#!/usr/bin/env bash
# The installed command line against the emulated controller, with a
# temporary HOME and package root: output, the exact wire requests and the
# settings file, for every command group.
# Usage: luma_k90_test.sh <luma-k90-emulator> <build folder> [ImageMagick convert]
# With ImageMagick (and a build with the picture conversion), image send is
# checked with the largest picture the conversion gives, and timed.
set -euo pipefail
emulator=$1
build=$2
convert=${3:-}
here="$(cd "$(dirname "$0")" && pwd)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
for area in Framework tools; do
  cmake -DCMAKE_INSTALL_PREFIX="$root" -P "$build/$area/cmake_install.cmake" >/dev/null
done
mkdir -p "$work/home"
picture=""
if [ -n "$convert" ]; then
  picture="$work/noise.png"
  "$convert" -size 1200x1200 xc:gray +noise Random "$picture"
fi
source_dir="$(cd "$here/../../.." && pwd)"
export LUMA_K90_ROOT="$root" HOME="$work/home" emulator picture work convert source_dir
export PATH="$root/bin:$PATH"

# LUMA_K90_TEST_PARTS names the parts to run (all by default).
for part in ${LUMA_K90_TEST_PARTS:-settings refusals transfer watch unplug image profiles profiles-two examples}; do
  controllers=1
  [ "$part" = transfer ] && controllers=0
  [ "$part" = profiles-two ] && controllers=2
  rm -rf "$HOME" && mkdir -p "$HOME"
  "$emulator" run --controllers "$controllers" -- bash "$here/luma_k90_cases.sh" "$part"
done
echo "luma-k90 test passed"
