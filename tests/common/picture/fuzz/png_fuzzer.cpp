// Any bytes as a PNG file: refused or decoded, never a crash.
#include <cstddef>
#include <cstdint>

#include "common/picture/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto image = luma::imagetool::readPng(std::span<const std::uint8_t>(data, size));
  if (image && image->argb.size() !=
                   static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height))
    __builtin_trap();
  return 0;
}
