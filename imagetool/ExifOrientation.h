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
  bool operator==(const Orientation&) const = default;
};

// Contents of the file's first APP1 marker that holds an Exif block, read
// with libjpeg up to the end of the header: empty when there is none, no
// value when libjpeg cannot read the header. A libjpeg error never ends the
// process.
std::optional<std::vector<std::uint8_t>> findExifMarker(std::span<const std::uint8_t> jpeg);

// The same, after libjpeg has also read every scan line without an error:
// no value for a file it cannot decode.
std::optional<std::vector<std::uint8_t>> checkJpeg(std::span<const std::uint8_t> jpeg);

// Orientation from the TIFF data of an Exif APP1 marker (starting with "Exif").
Orientation orientationFromExif(std::span<const std::uint8_t> app1);

// Both steps over a whole JPEG file in memory.
Orientation readJpegOrientation(std::span<const std::uint8_t> jpeg);

}  // namespace luma::imagetool
