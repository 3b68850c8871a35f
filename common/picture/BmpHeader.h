// The headers of a Windows bitmap: the file header, an info header of 40
// bytes or one of its longer forms (52, 56, 108 and 124 bytes, which add
// colour masks, colour space and profile fields after the same 40), and the
// colour masks that may follow a 40-byte header.
#pragma once

#include <array>
#include <cstdint>
#include <istream>

#include "common/picture/PixelImage.h"

namespace luma::imagetool {

enum class BmpPixels { Palette, Rle8, Rle4, Rgb24, Masked };

struct BmpLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;  // negative: rows stored top-down
  int bits = 0;
  BmpPixels pixels = BmpPixels::Palette;
  std::uint32_t coloursUsed = 0;
  std::uint32_t pixelOffset = 0;  // from the start of the file
  // Red, green, blue and alpha masks of 16- and 32-bit pixels; an alpha
  // mask of 0 means opaque.
  std::array<std::uint32_t, 4> masks{};
  std::uint64_t headerBytes = 0;  // file header, info header and masks
};

// Reads the headers and the masks, leaving the stream at the palette.
DecodeResult<BmpLayout> readBmpHeader(std::istream &in);

// Whether the file holds a palette, and how many entries it declares.
std::uint32_t declaredPaletteEntries(const BmpLayout &layout);

}  // namespace luma::imagetool
