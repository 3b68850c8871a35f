// What the status line says, in which colour, for each outcome the window
// reports: the exchange's progress and results, and a picture that failed.
#pragma once

#include <cstdint>
#include <string>

#include "imagetool/exchange/Exchange.h"
#include "imagetool/picture/ImageFormats.h"

namespace luma::imagetool {

inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// A light red: pure red on the window's dark grey has a contrast of only
// about 3.2:1, this one more than 4.5:1.
inline constexpr std::uint32_t kRed = 0xFFFF7A7A;

struct StatusLine {
  std::string text;
  std::uint32_t argb = kWhite;
};

StatusLine statusLine(ExchangeStatus status);
// With the file's name, the text says which file failed and why.
StatusLine statusLine(PictureFailure failure, const std::string &fileName = {});

}  // namespace luma::imagetool
