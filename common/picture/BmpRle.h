// Run-length encoded bitmap pixels (8 and 4 bits per pixel).
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "common/picture/BmpHeader.h"
#include "common/picture/PixelImage.h"

namespace luma::imagetool {

// Decodes the runs from the stream into `image` (sized, all transparent):
// pixels the runs skip stay transparent, runs past a row's end are cut off.
// False when the data ends before the picture does.
bool decodeBmpRle(std::istream &in, const BmpLayout &layout,
                  const std::vector<std::uint32_t> &palette, PixelImage &image);

}  // namespace luma::imagetool
