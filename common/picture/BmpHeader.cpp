/*
 * Reads and checks a BMP's file header and info header, then describes the pixel data for a
 * decoder: its offset, size, bit count, palette size, colour masks and the number of header bytes
 * consumed. The file header and the info header's size are read together, and the signature and
 * that size decide between damaged and unsupported input. The fields are then taken from the info
 * header, and the compression and bit count choose the pixel kind. Masks may sit inside the info
 * header or follow it, which changes headerBytes.
 */
#include "common/picture/BmpHeader.h"

#include <algorithm>
#include <vector>

namespace luma::imagetool {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;

std::uint32_t le32(const std::uint8_t *p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

std::uint16_t le16(const std::uint8_t *p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool readExactly(std::istream &in, std::uint8_t *out, std::size_t n) {
  in.read(reinterpret_cast<char *>(out), static_cast<std::streamsize>(n));
  return static_cast<std::size_t>(in.gcount()) == n;
}

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitfields = 3,
  kJpeg = 4,
  kPng = 5,
  kAlphaBitfields = 6,
};

// The info header sizes this reader accepts; any other size that is not an OS/2 one counts as
// damaged.
bool isReadInfoSize(std::uint32_t size) {
  return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// OS/2 bitmaps: the 12-byte header of version 1 and the 16- to 64-byte
// headers of version 2.
bool isOs2InfoSize(std::uint32_t size) {
  return size == 12 || size == 16 || size == 64;
}

// The other signatures OS/2 gave its bitmap arrays, icons and pointers.
bool isOs2Signature(const std::uint8_t *s) {
  static constexpr const char *kSignatures[] = {"BA", "CI", "CP", "IC", "PT"};
  return std::any_of(std::begin(kSignatures), std::end(kSignatures),
                     [s](const char *k) { return s[0] == k[0] && s[1] == k[1]; });
}

std::array<std::uint32_t, 4> defaultMasks(int bits) {
  if (bits == 16) return {0x7C00, 0x03E0, 0x001F, 0};
  return {0xFF0000, 0xFF00, 0xFF, 0};
}

// What the pixel data is, from the compression and the bit count.
DecodeResult<BmpPixels> pixelKind(std::uint32_t compression, int bits) {
  switch (compression) {
    case kRgb:
      if (bits == 1 || bits == 4 || bits == 8) return BmpPixels::Palette;
      if (bits == 24) return BmpPixels::Rgb24;
      if (bits == 16 || bits == 32) return BmpPixels::Masked;
      // Bit counts of 2 and 64 count as unsupported; any other count not listed above counts as
      // damaged.
      if (bits == 2 || bits == 64) return DecodeFailure::UnsupportedKind;
      return DecodeFailure::Damaged;
    case kRle8:
      return bits == 8 ? DecodeResult<BmpPixels>(BmpPixels::Rle8) : DecodeFailure::Damaged;
    case kRle4:
      return bits == 4 ? DecodeResult<BmpPixels>(BmpPixels::Rle4) : DecodeFailure::Damaged;
    case kBitfields:
    case kAlphaBitfields:
      return bits == 16 || bits == 32 ? DecodeResult<BmpPixels>(BmpPixels::Masked)
                                      : DecodeFailure::Damaged;
    case kJpeg:
    case kPng:
      return DecodeFailure::UnsupportedKind;
    default:
      return DecodeFailure::Damaged;
  }
}

// The masks: in the info header from 52 bytes on (alpha from 56), otherwise
// after it. Without bitfields, 16 bits are 5-5-5 and 32 bits opaque 8-8-8.
bool readMasks(std::istream &in, const std::vector<std::uint8_t> &info, std::uint32_t compression,
               BmpLayout &layout) {
  layout.masks = defaultMasks(layout.bits);
  if (compression != kBitfields && compression != kAlphaBitfields) return true;
  // A fourth, alpha mask is read for alpha bitfields and for any info header of 56 bytes or more.
  const std::size_t count = compression == kAlphaBitfields || info.size() >= 56 ? 4 : 3;
  std::array<std::uint8_t, 16> raw{};
  const std::uint8_t *from = info.data() + 40;
  // A 40-byte header carries no masks, so they follow it in the file: with bitfields, 12 more
  // bytes are read and headerBytes becomes 14 + 40 + 12 = 66.
  if (info.size() == 40) {
    if (!readExactly(in, raw.data(), count * 4)) return false;
    layout.headerBytes += count * 4;
    from = raw.data();
  }
  layout.masks = {};
  for (std::size_t i = 0; i < count; ++i) layout.masks[i] = le32(from + 4 * i);
  return true;
}

}  // namespace

std::uint32_t declaredPaletteEntries(const BmpLayout &layout) {
  if (layout.bits > 8) return 0;
  // With 4 bits, full is 16: coloursUsed of 0 or of 16 and above gives 16, and coloursUsed of 10
  // gives 10. Above 8 bits there is no palette.
  const std::uint32_t full = 1u << layout.bits;
  return (layout.coloursUsed != 0 && layout.coloursUsed < full) ? layout.coloursUsed : full;
}

DecodeResult<BmpLayout> readBmpHeader(std::istream &in) {
  // The 14-byte file header plus the first four bytes of the info header, which hold its size.
  std::array<std::uint8_t, kFileHeaderBytes + 4> head{};
  if (!readExactly(in, head.data(), head.size())) return DecodeFailure::Damaged;
  const std::uint32_t infoSize = le32(&head[14]);
  // The signature is checked first: OS/2 array, icon and pointer signatures are unsupported, and
  // anything else counts as damaged.
  if (head[0] != 'B' || head[1] != 'M')
    return isOs2Signature(head.data()) ? DecodeFailure::UnsupportedKind : DecodeFailure::Damaged;
  if (isOs2InfoSize(infoSize)) return DecodeFailure::UnsupportedKind;
  if (!isReadInfoSize(infoSize)) return DecodeFailure::Damaged;

  std::vector<std::uint8_t> info(infoSize);
  std::copy(head.begin() + kFileHeaderBytes, head.end(), info.begin());
  if (!readExactly(in, info.data() + 4, infoSize - 4)) return DecodeFailure::Damaged;
  BmpLayout layout;
  layout.pixelOffset = le32(&head[10]);
  layout.width = static_cast<std::int32_t>(le32(&info[4]));
  layout.height = static_cast<std::int32_t>(le32(&info[8]));
  layout.bits = le16(&info[14]);
  layout.coloursUsed = le32(&info[32]);
  layout.headerBytes = kFileHeaderBytes + infoSize;
  const std::uint32_t compression = le32(&info[16]);
  // A combination of compression and bit count that does not fit fails here, before any mask is
  // read.
  const auto kind = pixelKind(compression, layout.bits);
  if (!kind) return kind.failure();
  layout.pixels = *kind;
  if (!readMasks(in, info, compression, layout)) return DecodeFailure::Damaged;
  return layout;
}

}  // namespace luma::imagetool
