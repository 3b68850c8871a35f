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

flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$src")
core=("$src/Reports.cpp" "$src/Command.cpp" "$src/DataSender.cpp" "$src/Exchange.cpp"
      "$src/BmpReader.cpp" "$src/PngReader.cpp" "$src/GifReader.cpp" "$src/JpegReader.cpp"
      "$src/ExifOrientation.cpp")

for target in bmp png gif exif input_report; do
  binary="$work/${target}_fuzzer"
  if [ ! -x "$binary" ] || [ "$here/${target}_fuzzer.cpp" -nt "$binary" ] ||
     [ -n "$(find "$src" -name '*.cpp' -newer "$binary" -print -quit)" ]; then
    clang++ "${flags[@]}" "$here/${target}_fuzzer.cpp" "${core[@]}" -ljpeg -lpng -lgif -o "$binary"
  fi
  mkdir -p "$work/corpus-$target"
  echo "== $target: $seconds s"
  "$binary" -max_total_time="$seconds" -print_final_stats=0 -close_fd_mask=3 -rss_limit_mb=4096 \
    "$work/corpus-$target" "$here/seeds/$target"
done
