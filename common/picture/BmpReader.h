// Reader of Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, with
// the 40-byte info header or its longer forms, colour masks (bitfields) and
// 8- and 4-bit run-length encoding, bottom-up or top-down. The pixels are
// read where the file header says they start. OS/2 bitmaps and JPEG or PNG
// pictures inside a bitmap are refused as kinds not supported; a file whose
// pixel data is cut short, or that makes no sense, as damaged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>

#include "common/picture/PixelImage.h"

namespace luma::imagetool {

DecodedImage readBmp(std::istream &in);
DecodedImage readBmp(std::span<const std::uint8_t> bytes);
DecodedImage readBmpFile(const std::filesystem::path &path);

}  // namespace luma::imagetool
