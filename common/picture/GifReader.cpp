#include "common/picture/GifReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "common/picture/GifLzw.h"

namespace luma::imagetool {
namespace {

struct MemorySource {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
};

int readFromMemory(GifFileType *gif, GifByteType *out, int wanted) {
  auto *source = static_cast<MemorySource *>(gif->UserData);
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(wanted, 0)),
                                              source->bytes.size() - source->at);
  std::memcpy(out, source->bytes.data() + source->at, n);
  source->at += n;
  return static_cast<int>(n);
}

struct CloseGif {
  void operator()(GifFileType *gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, CloseGif>;

// The transparent index of a graphics control block, if it names one.
bool readExtension(GifFileType *gif, int &transparent) {
  int code = 0;
  GifByteType *block = nullptr;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
    GraphicsControlBlock gcb{};
    if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
  }
  while (block != nullptr)
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  return true;
}

// Row of the picture that the i-th decoded line of an interlaced GIF fills.
int interlacedRow(int i, int height) {
  constexpr int start[] = {0, 4, 2, 1};
  constexpr int step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const int rows =
        start[pass] < height ? (height - start[pass] + step[pass] - 1) / step[pass] : 0;
    if (i < rows) return start[pass] + i * step[pass];
    i -= rows;
  }
  return -1;
}

// The colour of one index: transparent, from the colour map, or opaque
// black for an index past the map.
std::uint32_t colourOf(int index, const ColorMapObject &map, int transparent) {
  if (index == transparent) return 0;
  std::uint32_t argb = 0xFF000000u;
  if (index < map.ColorCount) {
    const GifColorType c = map.Colors[index];
    argb |= std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
  }
  return argb;
}

// The frame's indexes, line by line as stored. Lines are kept as they
// decode, so a header that claims a huge picture costs nothing until the
// file really holds its data.
std::optional<std::vector<std::uint16_t>> readIndexes(GifFileType *gif) {
  const GifImageDesc &desc = gif->Image;
  std::vector<std::uint16_t> indexes;
  std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
  for (int y = 0; y < desc.Height; ++y) {
    if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) return std::nullopt;
    indexes.insert(indexes.end(), line.begin(), line.end());
  }
  return indexes;
}

// Where the first frame goes: on its logical screen when it fits there and
// the screen stays within kMostScreenPixels (4096 x 4096: a few bytes of
// file must not ask for a huge empty screen), otherwise the frame alone (as
// viewers show a frame that overhangs its screen).
constexpr std::uint64_t kMostScreenPixels = std::uint64_t{1} << 24;

struct Canvas {
  int width, height, left, top;
};

Canvas canvasFor(const GifFileType &gif) {
  const GifImageDesc &desc = gif.Image;
  const Canvas alone{desc.Width, desc.Height, 0, 0};
  if (desc.Left < 0 || desc.Top < 0 || gif.SWidth <= 0 || gif.SHeight <= 0) return alone;
  if (std::int64_t{desc.Left} + desc.Width > gif.SWidth ||
      std::int64_t{desc.Top} + desc.Height > gif.SHeight)
    return alone;
  if (std::uint64_t(gif.SWidth) * std::uint64_t(gif.SHeight) > kMostScreenPixels) return alone;
  return {gif.SWidth, gif.SHeight, desc.Left, desc.Top};
}

// giflib refuses a frame whose data starts with a code size above 8 bits
// right after reading that byte, with the frame's description filled in;
// such data up to 11 bits is valid, and decoded here instead.
bool refusedForLongCodes(const MemorySource &source) {
  if (source.at == 0) return false;
  const int codeSize = source.bytes[source.at - 1];
  return codeSize > 8 && codeSize < kGifLongestCodeBits;
}

bool plausibleFrame(const GifFileType &gif) {
  const GifImageDesc &desc = gif.Image;
  const std::uint64_t pixels = std::uint64_t(std::max(desc.Width, 0)) * std::max(desc.Height, 0);
  return pixels != 0 && pixels <= kMaxDecodedPixels;
}

// The first frame's indexes, as stored (interlaced or not).
std::optional<std::vector<std::uint16_t>> readFrame(GifFileType *gif, const MemorySource &source) {
  if (DGifGetImageDesc(gif) == GIF_OK)
    return plausibleFrame(*gif) ? readIndexes(gif) : std::nullopt;
  if (!refusedForLongCodes(source) || !plausibleFrame(*gif)) return std::nullopt;
  const std::size_t pixels =
      static_cast<std::size_t>(gif->Image.Width) * static_cast<std::size_t>(gif->Image.Height);
  return decodeGifLzw(source.bytes.subspan(source.at), source.bytes[source.at - 1], pixels);
}

std::optional<PixelImage> readFirstImage(GifFileType *gif, const MemorySource &source,
                                         int transparent) {
  const auto indexes = readFrame(gif, source);
  if (!indexes) return std::nullopt;
  const GifImageDesc &desc = gif->Image;
  const ColorMapObject *map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (map == nullptr) return std::nullopt;
  const Canvas canvas = canvasFor(*gif);
  PixelImage image;
  image.width = canvas.width;
  image.height = canvas.height;
  image.argb.assign(
      static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height), 0);
  for (int i = 0; i < desc.Height; ++i) {
    const int row = (desc.Interlace ? interlacedRow(i, desc.Height) : i) + canvas.top;
    std::uint32_t *out =
        &image.argb[static_cast<std::size_t>(row) * static_cast<std::size_t>(canvas.width) +
                    static_cast<std::size_t>(canvas.left)];
    const std::uint16_t *in =
        &(*indexes)[static_cast<std::size_t>(i) * static_cast<std::size_t>(desc.Width)];
    for (int x = 0; x < desc.Width; ++x) out[x] = colourOf(in[x], *map, transparent);
  }
  return image;
}

}  // namespace

bool hasGifSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF8", 4) == 0;
}

std::optional<PixelImage> readGif(std::span<const std::uint8_t> bytes) {
  if (!hasGifSignature(bytes)) return std::nullopt;
  MemorySource source{bytes};
  int error = 0;
  GifHandle gif(DGifOpen(&source, readFromMemory, &error));
  if (!gif) return std::nullopt;
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif.get(), &record) != GIF_OK) return std::nullopt;
    switch (record) {
      case IMAGE_DESC_RECORD_TYPE:
        return readFirstImage(gif.get(), source, transparent);
      case EXTENSION_RECORD_TYPE:
        if (!readExtension(gif.get(), transparent)) return std::nullopt;
        break;
      default:  // the end of the file before any picture
        return std::nullopt;
    }
  }
}

}  // namespace luma::imagetool
