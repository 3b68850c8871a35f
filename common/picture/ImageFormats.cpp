/*
 * Decides from the extension alone whether the tool takes a file, and whether its size is within
 * that format's limit in kSizeLimits.
 */
#include "common/picture/ImageFormats.h"

#include <algorithm>
#include <cctype>

namespace luma::imagetool {

std::string extensionOf(std::string_view path) {
  // Only the last dot counts, so "photo.backup.JPG" gives "jpg".
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(path.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::optional<double> sizeLimitFor(std::string_view extension) {
  // The match is exact and case-sensitive, so callers pass the lower-cased result of extensionOf.
  for (const auto &limit : kSizeLimits)
    if (extension == limit.extension) return limit.largestFileBytes;
  return std::nullopt;
}

bool isSupportedExtension(std::string_view extension) {
  return sizeLimitFor(extension).has_value();
}

bool isJpegExtension(std::string_view extension) {
  return extension == "jpg" || extension == "jpeg";
}

std::optional<PictureFailure> checkFile(std::string_view extension, double sizeBytes) {
  const auto limit = sizeLimitFor(extension);
  if (!limit) return PictureFailure::UnsupportedFormat;
  // A file exactly at the limit passes: a GIF of 7340032 bytes is accepted, and one byte more is
  // TooLarge.
  if (sizeBytes > *limit) return PictureFailure::TooLarge;
  return std::nullopt;
}

}  // namespace luma::imagetool
