// JPEG files through libjpeg under an error handler that returns instead of
// ending the process. (JUCE's JPEG loader lets libjpeg carry on after an
// error, and some broken files then crash it.)
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/picture/Fitting.h"
#include "common/picture/PixelImage.h"

namespace luma::imagetool {

struct JpegPicture {
  PixelImage pixels;
  // Contents of the first APP1 marker holding an Exif block; empty if none.
  std::vector<std::uint8_t> exif;
};

bool hasJpegSignature(std::span<const std::uint8_t> bytes);

// The file's Exif marker, read up to the end of the header: empty when there
// is none, no value when libjpeg cannot read the header.
std::optional<std::vector<std::uint8_t>> findExifMarker(std::span<const std::uint8_t> jpeg);

// The picture, opaque; no value for a file libjpeg cannot decode, told
// apart from a valid one of a kind it does not take (12-bit samples,
// lossless or hierarchical coding). With a
// fitBox, decoded at the smallest of libjpeg's scales (1/8 to 8/8) that
// still leaves at least the size fitting it into that box gives.
DecodeResult<JpegPicture> readJpeg(std::span<const std::uint8_t> jpeg, Size fitBox = {});

}  // namespace luma::imagetool
