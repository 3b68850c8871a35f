// The picture formats the tool accepts, recognised by extension only, and
// the largest file it accepts of each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace luma::imagetool {

struct SizeLimit {
  const char *extension;
  double largestFileBytes;
};

inline constexpr SizeLimit kSizeLimits[] = {
    {"bmp", 536870912.0},                        // 512 MiB
    {"jpg", 104857600.0},                        // 100 MiB
    {"jpeg", 104857600.0}, {"png", 67108864.0},  // 64 MiB
    {"gif", 7340032.0},                          // 7 MiB
};

// Text after the last "." of the lower-cased path; empty without one.
std::string extensionOf(std::string_view path);
bool isSupportedExtension(std::string_view extension);
std::optional<double> sizeLimitFor(std::string_view extension);
bool isJpegExtension(std::string_view extension);

// Why a picture file did not become the controller's picture: Unreadable
// is a file that opens but does not decode, CannotRead one that is missing
// or may not be read; the Unsupported...Kind ones are valid files of a kind
// the readers do not take.
enum class PictureFailure {
  UnsupportedFormat,
  TooLarge,
  Unreadable,
  CannotRead,
  UnsupportedBmpKind,
  UnsupportedJpegKind,
};

// The check made before a file is read: its format and its size in bytes.
std::optional<PictureFailure> checkFile(std::string_view extension, double sizeBytes);

}  // namespace luma::imagetool
