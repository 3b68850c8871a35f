#!/usr/bin/env bash
# Builds the HID connection's emulator tests with ThreadSanitizer and runs
# them under the emulated controller.
#   run-tsan.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$here/../../.."
build="${1:-$root/build-tsan}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DLUMA_BUILD_GUI=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=thread -O1" -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --target hid_util_emulated_test -j2
TSAN_OPTIONS="suppressions=$here/tsan.supp halt_on_error=1" \
  LD_PRELOAD=libumockdev-preload.so.0 \
  "$build/tests/common/image_hid/hid_util_emulated_test"
