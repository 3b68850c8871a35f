// GIF files through giflib: the first picture of the file, with the
// transparency its graphics control block names. (JUCE's own GIF loader
// reads past its buffers on broken files.)
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "common/picture/PixelImage.h"

namespace luma::imagetool {

bool hasGifSignature(std::span<const std::uint8_t> bytes);
std::optional<PixelImage> readGif(std::span<const std::uint8_t> bytes);

}  // namespace luma::imagetool
