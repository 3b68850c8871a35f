// PNG files of one flat colour for the tests, written with libpng's regular
// interface so that the file holds exactly the chunks asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "imagetool/picture/PixelImage.h"

namespace luma::imagetool::test {

struct FlatPng {
  int width = 0;
  int height = 0;
  int bitDepth = 8;
  // PNG_COLOR_TYPE_* value.
  int colourType = 2;
  // Samples in the file's order (gray or red, green, blue, then alpha),
  // at the file's bit depth; only as many as the colour type holds are used.
  std::vector<std::uint16_t> samples;
  // A gAMA chunk with this value (e.g. 45455 for 1/2.2); none when empty.
  std::optional<std::uint32_t> gamma;
};

std::vector<std::uint8_t> writePng(const FlatPng &picture);
// An 8-bit RGBA file of these pixels (0xAARRGGBB), plain or interlaced.
std::vector<std::uint8_t> writeRgbaPng(const PixelImage &pixels, bool interlaced);

}  // namespace luma::imagetool::test
