#!/usr/bin/env bash
# Fuzz build and run: clang with libFuzzer and the address and undefined-
# behaviour sanitizers on the code under test as well as the harnesses.
#   scripts/fuzz.sh [seconds per target]        (default 60)
# Builds into build-fuzz/ (LUMA_FUZZ_BUILD_DIR), replays every kept input of
# every target, then fuzzes each for the given time. New corpus entries stay
# in the build folder; an input that finds a fault belongs in the target's
# fuzz-inputs folder, beside the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
dir="${LUMA_FUZZ_BUILD_DIR:-$PWD/build-fuzz}"

CC=clang CXX=clang++ cmake -S . -B "$dir" -DLUMA_FUZZ=ON -DLUMA_BUILD_GUI=OFF \
  -DLUMA_WERROR=ON >/dev/null
cmake --build "$dir" --target luma_fuzzers -j "$(nproc)"
LUMA_FUZZ_SECONDS="$seconds" ctest --test-dir "$dir" -L fuzz --output-on-failure \
  --timeout "$((seconds + 300))" -j "$(nproc)"
