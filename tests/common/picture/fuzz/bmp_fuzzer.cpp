// Any bytes as a BMP file: the reader refuses or decodes, never leaves its
// buffers.
#include <cstddef>
#include <cstdint>

#include "common/picture/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto image = luma::imagetool::readBmp(std::span<const std::uint8_t>(data, size));
  if (image && image->argb.size() !=
                   static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height))
    __builtin_trap();
  return 0;
}
