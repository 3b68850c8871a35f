#!/usr/bin/env bash
# Builds the image tool's fuzz targets (BMP, PNG, GIF and Exif readers,
# input reports) with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs each for a while.
#   run-fuzzers.sh [work folder] [seconds per target]
# The work folder keeps the binaries and a corpus per target, so later runs
# go on from what earlier ones found.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
src="$here/../../../imagetool"
work="${1:-$here/../../../build-fuzz/imagetool}"
seconds="${2:-60}"
mkdir -p "$work"

sanitizers=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
flags=(-std=c++20 -O1 -g "${sanitizers[@]}" -I"$src")
core=(Reports Command DataSender Exchange BmpReader PngReader GifReader JpegReader
      ExifOrientation)

# The tool's sources are compiled once for every target, two at a time.
mkdir -p "$work/obj"
objects=()
for name in "${core[@]}"; do
  object="$work/obj/$name.o"
  objects+=("$object")
  if [ ! -f "$object" ] || [ "$src/$name.cpp" -nt "$object" ] ||
     [ -n "$(find "$src" -name '*.h' -newer "$object" -print -quit)" ]; then
    clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$src/$name.cpp" -o "$object" &
    [ "$(jobs -rp | wc -l)" -lt 2 ] || wait -n
  fi
done
wait

for target in bmp png gif exif input_report; do
  binary="$work/${target}_fuzzer"
  if [ ! -x "$binary" ] || [ "$here/${target}_fuzzer.cpp" -nt "$binary" ] ||
     [ -n "$(find "$work/obj" -newer "$binary" -print -quit)" ]; then
    clang++ "${flags[@]}" -fsanitize=fuzzer "$here/${target}_fuzzer.cpp" "${objects[@]}" \
      -ljpeg -lpng -lgif -o "$binary"
  fi
  mkdir -p "$work/corpus-$target"
  echo "== $target: $seconds s"
  "$binary" -max_total_time="$seconds" -print_final_stats=0 -close_fd_mask=3 -rss_limit_mb=4096 \
    "$work/corpus-$target" "$here/seeds/$target"
done
