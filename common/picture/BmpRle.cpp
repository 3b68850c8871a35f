#include "common/picture/BmpRle.h"

namespace luma::imagetool {
namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// Writes pixels from the bottom row up (from the top for a top-down file)
// and clips them to the picture.
class RleCanvas {
 public:
  RleCanvas(const BmpLayout &layout, const std::vector<std::uint32_t> &palette, PixelImage &image)
      : palette_(palette), image_(image), bottomUp_(layout.height > 0) {}

  void put(unsigned index) {
    if (x_ < image_.width && !full()) {
      const std::int64_t row = bottomUp_ ? image_.height - 1 - y_ : y_;
      image_.argb[static_cast<std::size_t>(row * image_.width + x_)] =
          index < palette_.size() ? palette_[index] : kOpaqueBlack;
    }
    ++x_;
  }
  void endLine() {
    x_ = 0;
    ++y_;
  }
  void move(int dx, int dy) {
    x_ += dx;
    y_ += dy;
  }
  bool full() const { return y_ >= image_.height; }

 private:
  const std::vector<std::uint32_t> &palette_;
  PixelImage &image_;
  const bool bottomUp_;
  std::int64_t x_ = 0;
  std::int64_t y_ = 0;
};

// The next byte of the stream, or -1 at its end.
int nextByte(std::istream &in) {
  const auto c = in.get();
  return c == std::istream::traits_type::eof() ? -1 : static_cast<int>(c);
}

// The index of the i-th pixel of a byte: the whole byte, or its high then
// its low nibble.
unsigned indexIn(int byte, int i, bool rle4) {
  if (!rle4) return static_cast<unsigned>(byte);
  return static_cast<unsigned>(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
}

// An absolute run of n pixels, padded to an even number of bytes.
bool absoluteRun(std::istream &in, int n, bool rle4, RleCanvas &canvas) {
  const int bytes = rle4 ? (n + 1) / 2 : n;
  int byte = 0;
  for (int i = 0; i < n; ++i) {
    if (!rle4 || i % 2 == 0) {
      byte = nextByte(in);
      if (byte < 0) return false;
    }
    canvas.put(indexIn(byte, i, rle4));
  }
  return bytes % 2 == 0 || nextByte(in) >= 0;
}

}  // namespace

bool decodeBmpRle(std::istream &in, const BmpLayout &layout,
                  const std::vector<std::uint32_t> &palette, PixelImage &image) {
  const bool rle4 = layout.pixels == BmpPixels::Rle4;
  RleCanvas canvas(layout, palette, image);
  while (!canvas.full()) {
    const int count = nextByte(in);
    const int value = nextByte(in);
    if (count < 0 || value < 0) return false;
    if (count > 0) {
      for (int i = 0; i < count; ++i) canvas.put(indexIn(value, i, rle4));
    } else if (value == 0) {
      canvas.endLine();
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      const int dx = nextByte(in);
      const int dy = nextByte(in);
      if (dx < 0 || dy < 0) return false;
      canvas.move(dx, dy);
    } else if (!absoluteRun(in, value, rle4, canvas)) {
      return false;
    }
  }
  return true;
}

}  // namespace luma::imagetool
