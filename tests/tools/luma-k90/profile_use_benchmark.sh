#!/usr/bin/env bash
# Benchmark: switching to a profile (luma-k90 profile use) against its
# yardstick, one restore pass (luma-k90 apply), both against the same
# emulated controller in the same run. Reports the median of each and their
# ratio; it fails only when a command fails.
# Usage: profile_use_benchmark.sh <luma-k90-emulator> <build folder> [rounds]
set -euo pipefail
emulator=$1
build=$2
rounds=${3:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for area in Framework tools; do
  cmake -DCMAKE_INSTALL_PREFIX="$work/root" -P "$build/$area/cmake_install.cmake" >/dev/null
done
mkdir -p "$work/home"
export LUMA_K90_ROOT="$work/root" HOME="$work/home" XDG_DATA_HOME="$work/data" rounds
export PATH="$work/root/bin:$PATH"

"$emulator" run --controllers 1 -- python3 - <<'PY'
import os, statistics, subprocess, time

def run(*args):
    subprocess.run(["luma-k90", *args], check=True, stdout=subprocess.DEVNULL)

def timed(*args):
    start = time.monotonic()
    run(*args)
    return time.monotonic() - start

run("set", "level", "-10dB")
run("profile", "save", "bench")
apply, use = [], []
for _ in range(int(os.environ["rounds"])):
    apply.append(timed("apply"))
    run("set", "level", "-19dB")
    use.append(timed("profile", "use", "bench"))
a, u = statistics.median(apply), statistics.median(use)
print(f"one restore pass (apply): {a:.3f} s, profile use: {u:.3f} s, "
      f"ratio {u / a:.2f} (median of {len(apply)})")
PY
