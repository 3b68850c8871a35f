#include "common/picture/PngReader.h"

#include <png.h>

namespace luma::imagetool {
namespace {

// Deflate packs at most about 1032 bytes into one, and a pixel takes at
// least one bit of the inflated data: a file cannot hold more pixels than
// this, whatever its header claims.
constexpr std::uint64_t kMostPixelsPerFileByte = 8 * 1032;

}  // namespace

bool hasPngSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<PixelImage> readPng(std::span<const std::uint8_t> bytes) {
  if (!hasPngSignature(bytes)) return std::nullopt;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  const std::uint64_t pixels = std::uint64_t{png.width} * png.height;
  if (png.width == 0 || png.height == 0 || pixels > kMaxDecodedPixels ||
      pixels > kMostPixelsPerFileByte * bytes.size()) {
    png_image_free(&png);
    return std::nullopt;
  }
  // Blue, green, red, alpha in memory: 0xAARRGGBB as a 32-bit number here.
  png.format = PNG_FORMAT_BGRA;
  // A 16-bit file that names no colour space holds sRGB samples like any
  // other; without this flag libpng takes them for linear light and the
  // colours come out washed out.
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  PixelImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.argb.resize(static_cast<std::size_t>(pixels));
  if (!png_image_finish_read(&png, nullptr, image.argb.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace luma::imagetool
