// Any bytes as a JPEG file (markers and pixels) and as the contents of an
// Exif marker.
#include <cstddef>
#include <cstdint>

#include "common/picture/ExifOrientation.h"
#include "common/picture/JpegReader.h"

// Feeds the same bytes to the whole-file orientation reader, to the Exif-marker reader and to the
// JPEG decoder. It traps in two cases: a decoded picture whose marker scan fails or whose pixel
// count is not width times height, or an orientation from either reader other than 0, 90, 180 or
// 270 degrees.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto whole = luma::imagetool::readJpegOrientation(bytes);
  const auto marker = luma::imagetool::orientationFromExif(bytes);
  const auto picture = luma::imagetool::readJpeg(bytes);
  if (picture &&
      (!luma::imagetool::findExifMarker(bytes) ||
       picture->pixels.argb.size() != static_cast<std::size_t>(picture->pixels.width) *
                                          static_cast<std::size_t>(picture->pixels.height)))
    __builtin_trap();
  for (const auto &o : {whole, marker}) {
    const int degrees = static_cast<int>(o.rotationDegrees);
    if (degrees % 90 != 0 || degrees < 0 || degrees > 270) __builtin_trap();
  }
  return 0;
}
