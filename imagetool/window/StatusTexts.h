// What the status line says, in which colour, for each outcome the window
// reports: the exchange's progress and results, and a picture that failed.
#pragma once

#include <cstdint>
#include <string>

#include "common/image_exchange/Exchange.h"
#include "common/picture/ImageFormats.h"

namespace luma::imagetool {

inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;
inline constexpr std::uint32_t kRed = 0xFFFF0000;

struct StatusLine {
  std::string text;
  std::uint32_t argb = kWhite;
};

StatusLine statusLine(ExchangeStatus status);
StatusLine statusLine(PictureFailure failure);

}  // namespace luma::imagetool
