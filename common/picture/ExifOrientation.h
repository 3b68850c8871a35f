// Orientation of a JPEG picture as recorded in its Exif block.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace luma::imagetool {

struct Orientation {
  float rotationDegrees = 0;  // clockwise: 0, 90, 180 or 270
  bool mirrored = false;      // left-right mirror after the turn
  bool operator==(const Orientation &) const = default;
};

// Orientation from the TIFF data of an Exif APP1 marker (starting with "Exif").
Orientation orientationFromExif(std::span<const std::uint8_t> app1);

// The orientation of a whole JPEG file in memory (its Exif marker read
// with libjpeg).
Orientation readJpegOrientation(std::span<const std::uint8_t> jpeg);

}  // namespace luma::imagetool
