#!/usr/bin/env bash
# Builds the HID peer's fuzz target with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs it for a while.
#   run-fuzzer.sh [work folder] [seconds]
# The work folder keeps the binary and the corpus, so later runs go on from
# what earlier ones found.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
src="$root/emulator/model"
work="${1:-$root/build-fuzz/hid_peer}"
seconds="${2:-60}"
mkdir -p "$work/corpus"

binary="$work/hid_peer_fuzzer"
if [ ! -x "$binary" ] || [ "$here/hid_peer_fuzzer.cpp" -nt "$binary" ] ||
   [ "$src/hid_peer.cpp" -nt "$binary" ] || [ "$src/hid_peer.h" -nt "$binary" ]; then
  clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined \
    -fno-sanitize-recover=undefined -I"$root" \
    "$here/hid_peer_fuzzer.cpp" "$src/hid_peer.cpp" -ljpeg -o "$binary"
fi
echo "== hid_peer: $seconds s"
"$binary" -max_total_time="$seconds" -print_final_stats=0 -close_fd_mask=3 \
  "$work/corpus" "$here/seeds"
