// The LZW decoder of GIF picture data, for the start code sizes of 9 to 11
// bits that giflib refuses: their codes are 10 to 12 bits wide from the
// start and can name colour indexes past 255, which show as black.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace luma::imagetool {

inline constexpr int kGifLongestCodeBits = 12;

// Decodes the data sub-blocks that follow the start code size until
// `pixels` indexes are out; no value when the data ends or breaks first.
std::optional<std::vector<std::uint16_t>> decodeGifLzw(std::span<const std::uint8_t> subBlocks,
                                                       int startCodeSize, std::size_t pixels);

}  // namespace luma::imagetool
