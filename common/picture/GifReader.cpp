#include "common/picture/GifReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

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

std::optional<PixelImage> readFirstImage(GifFileType *gif, int transparent) {
  if (DGifGetImageDesc(gif) != GIF_OK) return std::nullopt;
  const GifImageDesc &desc = gif->Image;
  const std::uint64_t pixels = std::uint64_t(std::max(desc.Width, 0)) * std::max(desc.Height, 0);
  if (pixels == 0 || pixels > kMaxDecodedPixels) return std::nullopt;
  const ColorMapObject *map = desc.ColorMap != nullptr ? desc.ColorMap : gif->SColorMap;
  if (map == nullptr) return std::nullopt;
  // Lines are kept as they decode, so a header that claims a huge picture
  // costs nothing until the file really holds its data.
  std::vector<GifPixelType> indexes;
  std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
  for (int y = 0; y < desc.Height; ++y) {
    if (DGifGetLine(gif, line.data(), desc.Width) != GIF_OK) return std::nullopt;
    indexes.insert(indexes.end(), line.begin(), line.end());
  }
  PixelImage image;
  image.width = desc.Width;
  image.height = desc.Height;
  image.argb.resize(static_cast<std::size_t>(pixels));
  for (int i = 0; i < desc.Height; ++i) {
    const int row = desc.Interlace ? interlacedRow(i, desc.Height) : i;
    for (int x = 0; x < desc.Width; ++x) {
      const int index = indexes[static_cast<std::size_t>(i) * static_cast<std::size_t>(desc.Width) +
                                static_cast<std::size_t>(x)];
      std::uint32_t argb = 0xFF000000u;  // an index past the colour map shows black
      if (index == transparent) {
        argb = 0;
      } else if (index < map->ColorCount) {
        const GifColorType c = map->Colors[index];
        argb |= std::uint32_t{c.Red} << 16 | std::uint32_t{c.Green} << 8 | c.Blue;
      }
      image.argb[static_cast<std::size_t>(row) * static_cast<std::size_t>(desc.Width) +
                 static_cast<std::size_t>(x)] = argb;
    }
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
        return readFirstImage(gif.get(), transparent);
      case EXTENSION_RECORD_TYPE:
        if (!readExtension(gif.get(), transparent)) return std::nullopt;
        break;
      default:  // the end of the file before any picture
        return std::nullopt;
    }
  }
}

}  // namespace luma::imagetool
