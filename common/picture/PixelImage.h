// A decoded picture as plain 32-bit ARGB pixels, top row first.
#pragma once

#include <cstdint>
#include <vector>

namespace luma::imagetool {

// Upper bound on width x height of a decoded picture; keeps a forged header
// from asking for an allocation no real picture of the accepted file sizes
// needs.
inline constexpr std::uint64_t kMaxDecodedPixels = std::uint64_t{1} << 28;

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
