/*
 * Decodes GIF LZW data. `CodeReader` joins the data sub-blocks, each a length byte followed by
 * that many bytes and ended by a zero length, into codes packed least significant bit first.
 * `Table` stores each string as its prefix code, its last index and its first index.
 * `decodeGifLzw` adds one table entry for each code after the first, widens codes when the next
 * free code reaches 2^width, resets everything on a clear code, and stops once enough indexes have
 * come out.
 */
#include "common/picture/GifLzw.h"

#include <array>

namespace luma::imagetool {
namespace {

constexpr int kTableSize = 1 << kGifLongestCodeBits;

// The bytes of the data sub-blocks as one stream of codes, least
// significant bit first.
class CodeReader {
 public:
  explicit CodeReader(std::span<const std::uint8_t> blocks) : blocks_(blocks) {}

  // The next code of `width` bits, or -1 when the data ends.
  int next(int width) {
    // Bytes are added above the bits still held; codes are at most 12 bits wide, so at most 19
    // bits are ever held.
    while (bitCount_ < width) {
      const int byte = nextByte();
      if (byte < 0) return -1;
      bits_ |= static_cast<std::uint32_t>(byte) << bitCount_;
      bitCount_ += 8;
    }
    const int code = static_cast<int>(bits_ & ((1u << width) - 1));
    bits_ >>= width;
    bitCount_ -= width;
    return code;
  }

 private:
  int nextByte() {
    // At the end of a sub-block, the next byte is the next block's length, and a length of 0 ends
    // the data.
    while (left_ == 0) {
      if (at_ >= blocks_.size() || blocks_[at_] == 0) return -1;
      left_ = blocks_[at_++];
    }
    if (at_ >= blocks_.size()) return -1;
    --left_;
    return blocks_[at_++];
  }

  std::span<const std::uint8_t> blocks_;
  std::size_t at_ = 0;
  std::size_t left_ = 0;
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
};

// The string table: each code is its prefix code and its last index.
struct Table {
  std::array<std::uint16_t, kTableSize> prefix{};
  std::array<std::uint16_t, kTableSize> suffix{};
  std::array<std::uint16_t, kTableSize> first{};

  // Appends the string of `code` to `out`, in order.
  void emit(int code, std::vector<std::uint16_t> &out, std::vector<std::uint16_t> &scratch) const {
    scratch.clear();
    // The chain is followed through prefixes until it reaches a root, whose prefix is itself;
    // suffixes come out last to first and are then reversed.
    for (int c = code; c >= 0;
         c = c == prefix[static_cast<std::size_t>(c)] ? -1 : prefix[static_cast<std::size_t>(c)])
      scratch.push_back(suffix[static_cast<std::size_t>(c)]);
    out.insert(out.end(), scratch.rbegin(), scratch.rend());
  }
};

}  // namespace

std::optional<std::vector<std::uint16_t>> decodeGifLzw(std::span<const std::uint8_t> subBlocks,
                                                       int startCodeSize, std::size_t pixels) {
  // Sizes of 12 or more would make the first codes wider than the table allows.
  if (startCodeSize < 2 || startCodeSize >= kGifLongestCodeBits) return std::nullopt;
  const int clear = 1 << startCodeSize;
  const int end = clear + 1;
  Table table;
  for (int i = 0; i < clear; ++i) {
    table.prefix[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);  // a root
    table.suffix[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
    table.first[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i);
  }
  CodeReader reader(subBlocks);
  std::vector<std::uint16_t> out, scratch;
  int width = startCodeSize + 1;
  int nextCode = end + 1;
  int previous = -1;
  while (out.size() < pixels) {
    const int code = reader.next(width);
    // An end code before all the pixels are out counts as broken data.
    if (code < 0 || code == end) return std::nullopt;
    if (code == clear) {
      width = startCodeSize + 1;
      nextCode = end + 1;
      previous = -1;
      continue;
    }
    if (previous < 0) {
      // Right after a clear code, only a root code can stand alone.
      if (code >= clear) return std::nullopt;
      table.emit(code, out, scratch);
      previous = code;
      continue;
    }
    // A code equal to nextCode names the string being defined now (previous plus its own first
    // index); once the table is full, no such string can exist.
    if (code > nextCode || (code == nextCode && nextCode >= kTableSize)) return std::nullopt;
    const bool known = code < nextCode;
    if (nextCode < kTableSize) {
      const auto n = static_cast<std::size_t>(nextCode);
      const auto p = static_cast<std::size_t>(previous);
      table.prefix[n] = static_cast<std::uint16_t>(previous);
      table.first[n] = table.first[p];
      // The new entry is the previous string plus the first index of the current one; for a code
      // not yet defined, that first index is the previous string's own first index.
      table.suffix[n] = known ? table.first[static_cast<std::size_t>(code)] : table.first[p];
      ++nextCode;
      // Width grows only up to 12 bits; once the table is full, no more entries are added until a
      // clear code.
      if (nextCode == (1 << width) && width < kGifLongestCodeBits) ++width;
    }
    table.emit(code, out, scratch);
    previous = code;
  }
  // The last string may run past the requested count, so the output is cut back to `pixels`.
  out.resize(pixels);
  return out;
}

}  // namespace luma::imagetool
