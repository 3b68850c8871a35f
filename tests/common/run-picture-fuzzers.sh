#!/usr/bin/env bash
# Builds the fuzz targets of the picture code the image tool and the command
# line share (BMP, PNG, GIF and Exif readers in picture/fuzz, input reports
# in image_exchange/fuzz) with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for a while.
#   run-picture-fuzzers.sh [work folder] [seconds per target]
# The work folder keeps the binaries and a corpus per target, so later runs
# go on from what earlier ones found.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
src="$root/common"
work="${1:-$root/build-fuzz/imagetool}"
seconds="${2:-60}"
mkdir -p "$work"

sanitizers=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
flags=(-std=c++20 -O1 -g "${sanitizers[@]}" -I"$root")
core=(image_exchange/Reports image_exchange/Command image_exchange/DataSender image_exchange/Exchange
      picture/BmpHeader picture/BmpReader picture/BmpRle picture/PngReader picture/GifReader
      picture/GifLzw picture/JpegReader
      picture/ExifOrientation picture/Fitting)

# The shared sources are compiled once for every target, two at a time.
mkdir -p "$work/obj"
objects=()
for name in "${core[@]}"; do
  object="$work/obj/${name//\//_}.o"
  objects+=("$object")
  if [ ! -f "$object" ] || [ "$src/$name.cpp" -nt "$object" ] ||
     [ -n "$(find "$src" -name '*.h' -newer "$object" -print -quit)" ]; then
    clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c "$src/$name.cpp" -o "$object" &
    [ "$(jobs -rp | wc -l)" -lt 2 ] || wait -n
  fi
done
wait

# Each target with the folder of the code it fuzzes.
for entry in picture/bmp picture/png picture/gif picture/exif image_exchange/input_report; do
  dir="$here/${entry%/*}/fuzz"
  target="${entry#*/}"
  binary="$work/${target}_fuzzer"
  if [ ! -x "$binary" ] || [ "$dir/${target}_fuzzer.cpp" -nt "$binary" ] ||
     [ -n "$(find "$work/obj" -newer "$binary" -print -quit)" ]; then
    clang++ "${flags[@]}" -fsanitize=fuzzer "$dir/${target}_fuzzer.cpp" "${objects[@]}" \
      -ljpeg -lpng -lgif -o "$binary"
  fi
  mkdir -p "$work/corpus-$target"
  echo "== $target: $seconds s"
  "$binary" -max_total_time="$seconds" -print_final_stats=0 -close_fd_mask=3 -rss_limit_mb=4096 \
    "$work/corpus-$target" "$dir/seeds/$target"
done
