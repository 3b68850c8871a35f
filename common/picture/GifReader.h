// GIF files through giflib: the first picture of the file, with the
// transparency its graphics control block names, placed on the file's
// logical screen (transparent around it) as viewers show it. Picture data
// with a start code size of 9 to 11 bits, which giflib refuses, goes to the
// reader's own LZW decoder. (JUCE's own GIF loader reads past its buffers on
// broken files.)
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "common/picture/PixelImage.h"

namespace luma::imagetool {

bool hasGifSignature(std::span<const std::uint8_t> bytes);
std::optional<PixelImage> readGif(std::span<const std::uint8_t> bytes);

}  // namespace luma::imagetool
