// Reader of uncompressed Windows bitmaps (1, 4, 8, 24 and 32 bits per pixel
// with a 40-byte info header). Every other kind, and any file whose pixel
// data is cut short, is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <span>

#include "common/picture/PixelImage.h"

namespace luma::imagetool {

std::optional<PixelImage> readBmp(std::istream &in);
std::optional<PixelImage> readBmp(std::span<const std::uint8_t> bytes);
std::optional<PixelImage> readBmpFile(const std::filesystem::path &path);

}  // namespace luma::imagetool
