#include "common/picture/BmpReader.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace luma::imagetool {
namespace {

constexpr std::size_t kHeaderSize = 54;
constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint32_t le32(const std::uint8_t *p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

std::uint16_t le16(const std::uint8_t *p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t rgb(std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  return kOpaque | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

struct Header {
  std::int32_t width = 0;
  std::int32_t height = 0;
  int bits = 0;
  std::uint32_t coloursUsed = 0;
};

std::optional<Header> parseHeader(const std::array<std::uint8_t, kHeaderSize> &h) {
  if (h[0] != 'B' || h[1] != 'M') return std::nullopt;
  if (le32(&h[14]) != 40 || le32(&h[30]) != 0) return std::nullopt;
  Header header;
  header.bits = le16(&h[28]);
  header.width = static_cast<std::int32_t>(le32(&h[18]));
  header.height = static_cast<std::int32_t>(le32(&h[22]));
  header.coloursUsed = le32(&h[46]);
  const bool palette = header.bits == 1 || header.bits == 4 || header.bits == 8;
  const bool direct = (header.bits == 24 || header.bits == 32) && header.coloursUsed == 0;
  if (!palette && !direct) return std::nullopt;
  return header;
}

std::size_t paletteEntries(const Header &h) {
  const std::uint32_t full = 1u << h.bits;
  return (h.coloursUsed != 0 && h.coloursUsed < full) ? h.coloursUsed : full;
}

std::uint64_t rowBytes(const Header &h, std::uint64_t width) {
  switch (h.bits) {
    case 24:
      return width * 3 + width % 4;
    case 32:
      return width * 4;
    default:
      return (static_cast<std::uint64_t>(h.bits) * width + 31) / 32 * 4;
  }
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

void decodeRow(const Header &h, const std::vector<std::uint8_t> &row,
               const std::vector<std::uint32_t> &palette, std::uint32_t *out) {
  const auto width = static_cast<std::size_t>(h.width);
  if (h.bits == 24 || h.bits == 32) {
    const std::size_t step = static_cast<std::size_t>(h.bits) / 8;
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t *p = &row[x * step];
      out[x] = rgb(p[0], p[1], p[2]);
    }
    return;
  }
  const unsigned bits = static_cast<unsigned>(h.bits);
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

std::optional<std::vector<std::uint32_t>> readPalette(std::istream &in, const Header &h) {
  std::vector<std::uint32_t> palette;
  if (h.bits > 8) return palette;
  const std::size_t entries = paletteEntries(h);
  std::vector<std::uint8_t> raw(entries * 4);
  if (!readExactly(in, raw.data(), raw.size())) return std::nullopt;
  palette.reserve(entries);
  for (std::size_t i = 0; i < entries; ++i)
    palette.push_back(rgb(raw[i * 4], raw[i * 4 + 1], raw[i * 4 + 2]));
  return palette;
}

}  // namespace

std::optional<PixelImage> readBmp(std::istream &in) {
  std::array<std::uint8_t, kHeaderSize> raw{};
  if (!readExactly(in, raw.data(), raw.size())) return std::nullopt;
  const auto header = parseHeader(raw);
  if (!header) return std::nullopt;
  const std::int64_t width = header->width;
  const std::int64_t height =
      header->height < 0 ? -std::int64_t{header->height} : std::int64_t{header->height};
  if (width <= 0 || height <= 0) return std::nullopt;
  if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxDecodedPixels)
    return std::nullopt;

  const auto palette = readPalette(in, *header);
  if (!palette) return std::nullopt;
  const std::uint64_t stride = rowBytes(*header, static_cast<std::uint64_t>(width));
  // Refuse before allocating when the file cannot hold the pixel data.
  if (const auto left = remainingBytes(in);
      left && *left < stride * static_cast<std::uint64_t>(height))
    return std::nullopt;

  PixelImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.argb.assign(static_cast<std::size_t>(width * height), kOpaque);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(stride));
  const bool bottomUp = header->height > 0;
  for (std::int64_t r = 0; r < height; ++r) {
    if (!readExactly(in, row.data(), row.size())) return std::nullopt;
    const std::int64_t y = bottomUp ? height - 1 - r : r;
    decodeRow(*header, row, *palette, &image.argb[static_cast<std::size_t>(y * width)]);
  }
  return image;
}

std::optional<PixelImage> readBmp(std::span<const std::uint8_t> bytes) {
  std::istringstream in(std::string(reinterpret_cast<const char *>(bytes.data()), bytes.size()));
  return readBmp(in);
}

std::optional<PixelImage> readBmpFile(const std::filesystem::path &path) {
  std::array<char, 8192> buffer{};
  std::ifstream in;
  in.rdbuf()->pubsetbuf(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  in.open(path, std::ios::binary);
  if (!in) return std::nullopt;
  return readBmp(in);
}

}  // namespace luma::imagetool
