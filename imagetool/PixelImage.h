// A decoded picture as plain 32-bit ARGB pixels, top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace luma::imagetool {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;

  std::uint32_t at(int x, int y) const {
    return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
};

}  // namespace luma::imagetool
