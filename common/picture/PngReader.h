// PNG files through libpng's simplified reading interface, which handles
// libpng's errors itself. (JUCE's own PNG loader, built against the system
// libpng, lets libpng jump into a stack frame that has already returned
// when a file is broken, and the process dies.)
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "common/picture/PixelImage.h"

namespace luma::imagetool {

bool hasPngSignature(std::span<const std::uint8_t> bytes);
std::optional<PixelImage> readPng(std::span<const std::uint8_t> bytes);

}  // namespace luma::imagetool
