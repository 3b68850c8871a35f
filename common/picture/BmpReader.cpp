#include "common/picture/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/picture/BmpHeader.h"
#include "common/picture/BmpRle.h"

namespace luma::imagetool {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// Run-length data can leave most of a picture unset, so its size says
// little about the picture's; a claim beyond this many pixels for each byte
// of data (plus a megapixel) is taken for a forged header rather than
// allocated. A plain run of 255 pixels takes 2 bytes.
constexpr std::uint64_t kMostRlePixelsPerByte = 256;
constexpr std::uint64_t kRleFreePixels = std::uint64_t{1} << 20;

std::uint32_t rgb(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  return kOpaque | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

std::uint64_t rowBytes(const BmpLayout &l, std::uint64_t width) {
  return (static_cast<std::uint64_t>(l.bits) * width + 31) / 32 * 4;
}

// Bytes left in the stream from its current position, when it can tell.
std::optional<std::uint64_t> remainingBytes(std::istream &in) {
  const auto here = in.tellg();
  if (here < 0) return std::nullopt;
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  in.seekg(here);
  if (end < here) return std::nullopt;
  return static_cast<std::uint64_t>(end - here);
}

bool readExactly(std::istream &in, std::uint8_t *out, std::size_t n) {
  in.read(reinterpret_cast<char *>(out), static_cast<std::streamsize>(n));
  return static_cast<std::size_t>(in.gcount()) == n;
}

bool skip(std::istream &in, std::uint64_t n) {
  in.ignore(static_cast<std::streamsize>(n));
  return static_cast<std::uint64_t>(in.gcount()) == n;
}

// One channel of a masked pixel scaled to 8 bits: the mask's bits from its
// lowest set bit on, against the largest value they can hold.
struct Channel {
  explicit Channel(std::uint32_t mask)
      : mask_(mask), shift_(mask == 0 ? 0 : std::countr_zero(mask)), max_(mask >> shift_) {}
  std::uint32_t of(std::uint32_t pixel, std::uint32_t absent) const {
    if (max_ == 0) return absent;
    return static_cast<std::uint32_t>(std::uint64_t{(pixel & mask_) >> shift_} * 255 / max_);
  }

 private:
  std::uint32_t mask_;
  int shift_;
  std::uint32_t max_;
};

struct MaskedFormat {
  explicit MaskedFormat(const BmpLayout &l)
      : red(l.masks[0]), green(l.masks[1]), blue(l.masks[2]), alpha(l.masks[3]) {}
  std::uint32_t argb(std::uint32_t p) const {
    return alpha.of(p, 255) << 24 | red.of(p, 0) << 16 | green.of(p, 0) << 8 | blue.of(p, 0);
  }
  Channel red, green, blue, alpha;
};

void decodeMaskedRow(const BmpLayout &l, const std::uint8_t *row, std::size_t width,
                     std::uint32_t *out) {
  const MaskedFormat format(l);
  const std::size_t step = static_cast<std::size_t>(l.bits) / 8;
  for (std::size_t x = 0; x < width; ++x) {
    std::uint32_t p = 0;
    for (std::size_t i = 0; i < step; ++i) p |= std::uint32_t{row[x * step + i]} << (8 * i);
    out[x] = format.argb(p);
  }
}

void decodeRow(const BmpLayout &l, const std::vector<std::uint8_t> &row,
               const std::vector<std::uint32_t> &palette, std::uint32_t *out) {
  const auto width = static_cast<std::size_t>(l.width);
  if (l.pixels == BmpPixels::Masked) return decodeMaskedRow(l, row.data(), width, out);
  if (l.pixels == BmpPixels::Rgb24) {
    for (std::size_t x = 0; x < width; ++x)
      out[x] = rgb(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
    return;
  }
  const unsigned bits = static_cast<unsigned>(l.bits);
  const unsigned perByte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint8_t byte = row[x / perByte];
    const unsigned shift = 8 - bits * (static_cast<unsigned>(x % perByte) + 1);
    const std::size_t index = (byte >> shift) & mask;
    // An index past the palette the file supplied shows as opaque black.
    out[x] = index < palette.size() ? palette[index] : kOpaque;
  }
}

// The palette, 4 bytes an entry, ending where the pixel data starts when
// the file says it starts earlier than the declared count would; then on to
// the pixel data. An offset of 0 means straight after the palette.
std::optional<std::vector<std::uint32_t>> readPaletteAndSkip(std::istream &in, const BmpLayout &l) {
  std::uint64_t entries = declaredPaletteEntries(l);
  const std::uint64_t start = l.headerBytes;
  if (l.pixelOffset != 0) {
    if (l.pixelOffset < start) return std::nullopt;
    entries = std::min<std::uint64_t>(entries, (l.pixelOffset - start) / 4);
  }
  std::vector<std::uint8_t> raw(static_cast<std::size_t>(entries) * 4);
  if (!readExactly(in, raw.data(), raw.size())) return std::nullopt;
  std::vector<std::uint32_t> palette;
  palette.reserve(static_cast<std::size_t>(entries));
  for (std::size_t i = 0; i < entries; ++i)
    palette.push_back(rgb(raw[i * 4], raw[i * 4 + 1], raw[i * 4 + 2]));
  const std::uint64_t at = start + raw.size();
  if (l.pixelOffset > at && !skip(in, l.pixelOffset - at)) return std::nullopt;
  return palette;
}

bool isRle(const BmpLayout &l) {
  return l.pixels == BmpPixels::Rle8 || l.pixels == BmpPixels::Rle4;
}

// Refuses, before anything is allocated, a picture the rest of the file
// cannot hold.
bool fitsInFile(std::istream &in, const BmpLayout &l, std::uint64_t width, std::uint64_t height) {
  const auto left = remainingBytes(in);
  if (!left) return true;
  if (isRle(l)) return width * height <= kRleFreePixels + kMostRlePixelsPerByte * *left;
  return *left >= rowBytes(l, width) * height;
}

bool readRows(std::istream &in, const BmpLayout &l, const std::vector<std::uint32_t> &palette,
              PixelImage &image) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes(l, std::uint64_t(l.width))));
  const bool bottomUp = l.height > 0;
  for (std::int64_t r = 0; r < image.height; ++r) {
    if (!readExactly(in, row.data(), row.size())) return false;
    const std::int64_t y = bottomUp ? image.height - 1 - r : r;
    decodeRow(l, row, palette, &image.argb[static_cast<std::size_t>(y * image.width)]);
  }
  return true;
}

// Some writers name an alpha mask and leave every alpha value 0; such a
// picture is meant opaque.
void opaqueWhenAllTransparent(const BmpLayout &l, PixelImage &image) {
  if (l.pixels != BmpPixels::Masked || l.masks[3] == 0) return;
  if (std::any_of(image.argb.begin(), image.argb.end(), [](std::uint32_t p) { return p >> 24; }))
    return;
  for (auto &p : image.argb) p |= kOpaque;
}

}  // namespace

DecodedImage readBmp(std::istream &in) {
  const auto layout = readBmpHeader(in);
  if (!layout) return layout.failure();
  const std::int64_t width = layout->width;
  const std::int64_t height =
      layout->height < 0 ? -std::int64_t{layout->height} : std::int64_t{layout->height};
  if (width <= 0 || height <= 0) return std::nullopt;
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxDecodedPixels)
    return std::nullopt;

  const auto palette = readPaletteAndSkip(in, *layout);
  if (!palette) return std::nullopt;
  if (!fitsInFile(in, *layout, static_cast<std::uint64_t>(width),
                  static_cast<std::uint64_t>(height)))
    return std::nullopt;

  PixelImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.argb.assign(static_cast<std::size_t>(width * height), isRle(*layout) ? 0u : kOpaque);
  const bool complete = isRle(*layout) ? decodeBmpRle(in, *layout, *palette, image)
                                       : readRows(in, *layout, *palette, image);
  if (!complete) return std::nullopt;
  opaqueWhenAllTransparent(*layout, image);
  return image;
}

DecodedImage readBmp(std::span<const std::uint8_t> bytes) {
  std::istringstream in(std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
  return readBmp(in);
}

DecodedImage readBmpFile(const std::filesystem::path &path) {
  std::array<char, 8192> buffer{};
  std::ifstream in;
  in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  in.open(path, std::ios::binary);
  if (!in) return std::nullopt;
  return readBmp(in);
}

}  // namespace luma::imagetool
