#include "imagetool/picture/PngReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <png.h>

namespace luma::imagetool {
namespace {

// Deflate packs at most about 1032 bytes into one, and a pixel takes at
// least one bit of the inflated data: a file cannot hold more pixels than
// this, whatever its header claims.
constexpr std::uint64_t kMostPixelsPerFileByte = 8 * 1032;

// No chunk the reader keeps (palette, transparency, gamma) comes near this;
// a chunk that claims more is refused before anything is allocated for it.
constexpr png_alloc_size_t kLargestChunkBytes = 1 << 20;
constexpr png_uint_32 kMostAncillaryChunks = 64;

// Text, time, profiles and every other chunk that does not change the
// pixels are skipped unread instead of being buffered.
constexpr png_byte kChunksKept[] = "gAMA\0sRGB\0tRNS\0";

struct MemorySource {
  const std::uint8_t *data;
  std::size_t size;
  std::size_t position;
};

void readFromMemory(png_structp png, png_bytep out, std::size_t count) {
  auto *source = static_cast<MemorySource *>(png_get_io_ptr(png));
  if (count > source->size - source->position) png_error(png, "file ends early");
  std::memcpy(out, source->data + source->position, count);
  source->position += count;
}

[[noreturn]] void jumpOut(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Collects the pixels, which arrive in any order (interlaced files deliver
// them in seven passes), and reduces the picture by a whole factor on the
// way. Colours are summed weighted by their alpha, so transparent pixels do
// not darken the edges.
class BlockReducer {
  struct Sum {
    std::uint64_t blue = 0, green = 0, red = 0, alpha = 0, count = 0;
  };

 public:
  void start(int width, int height, int factor) {
    factor_ = factor;
    width_ = (width + factor - 1) / factor;
    height_ = (height + factor - 1) / factor;
    const auto pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    if (factor == 1)
      whole_.assign(pixels, 0);
    else
      sums_.assign(pixels, {});
  }

  // `row` holds `count` pixels of picture row y as blue, green, red, alpha,
  // the first at column x0 and then every `stride` columns.
  void addRow(const png_byte *row, int count, int x0, int stride, int y) {
    if (factor_ == 1) return copyRow(row, count, x0, stride, y);
    Sum *line = &sums_[static_cast<std::size_t>(y / factor_) * static_cast<std::size_t>(width_)];
    if (stride == 1 && x0 == 0) return addWholeRow(row, count, line);
    for (int i = 0; i < count; ++i, row += 4) add(line[(x0 + i * stride) / factor_], row);
  }

  PixelImage finish() {
    PixelImage image;
    image.width = width_;
    image.height = height_;
    if (factor_ == 1) {
      image.argb = std::move(whole_);
      return image;
    }
    image.argb.reserve(sums_.size());
    for (const Sum &s : sums_) image.argb.push_back(mean(s));
    return image;
  }

 private:
  // A row's pixels block by block, summed in 32 bits first (a block's row
  // holds far fewer than 66,000 pixels).
  void addWholeRow(const png_byte *row, int count, Sum *line) const {
    for (int x = 0; x < count; ++line) {
      const int end = std::min(count, x + factor_);
      std::uint32_t blue = 0, green = 0, red = 0, alpha = 0;
      const int pixels = end - x;
      for (; x < end; ++x, row += 4) {
        const std::uint32_t a = row[3];
        blue += row[0] * a;
        green += row[1] * a;
        red += row[2] * a;
        alpha += a;
      }
      line->blue += blue;
      line->green += green;
      line->red += red;
      line->alpha += alpha;
      line->count += static_cast<std::uint64_t>(pixels);
    }
  }

  static void add(Sum &s, const png_byte *pixel) {
    const std::uint32_t alpha = pixel[3];
    s.blue += pixel[0] * alpha;
    s.green += pixel[1] * alpha;
    s.red += pixel[2] * alpha;
    s.alpha += alpha;
    ++s.count;
  }

  void copyRow(const png_byte *row, int count, int x0, int stride, int y) {
    std::uint32_t *line = &whole_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)];
    for (int i = 0; i < count; ++i, row += 4)
      line[x0 + i * stride] = std::uint32_t{row[3]} << 24 | std::uint32_t{row[2]} << 16 |
                              std::uint32_t{row[1]} << 8 | row[0];
  }

  static std::uint32_t mean(const Sum &s) {
    if (s.count == 0 || s.alpha == 0) return 0;
    const auto colour = [&](std::uint64_t sum) {
      return static_cast<std::uint32_t>((sum + s.alpha / 2) / s.alpha);
    };
    const auto alpha = static_cast<std::uint32_t>((s.alpha + s.count / 2) / s.count);
    return alpha << 24 | colour(s.red) << 16 | colour(s.green) << 8 | colour(s.blue);
  }

  int factor_ = 1;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> whole_;
  std::vector<Sum> sums_;
};

// The largest whole factor that keeps the picture at least as large as its
// place in the box; 1 without a box or for a picture smaller than that.
int reductionFactor(png_uint_32 width, png_uint_32 height, Size fitBox) {
  if (fitBox.width <= 0 || fitBox.height <= 0) return 1;
  const Placement needed =
      fitIntoBox(static_cast<int>(width), static_cast<int>(height), fitBox.width, fitBox.height);
  const auto byWidth = width / static_cast<png_uint_32>(std::max(needed.width, 1));
  const auto byHeight = height / static_cast<png_uint_32>(std::max(needed.height, 1));
  return static_cast<int>(std::max<png_uint_32>(1, std::min(byWidth, byHeight)));
}

void setLimits(png_structp png) {
  png_set_user_limits(png, 1u << 24, 1u << 24);
  png_set_chunk_malloc_max(png, kLargestChunkBytes);
  png_set_chunk_cache_max(png, kMostAncillaryChunks);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, kChunksKept, 3);
}

bool plausibleSize(png_uint_32 width, png_uint_32 height, std::size_t fileBytes) {
  const std::uint64_t pixels = std::uint64_t{width} * height;
  return width != 0 && height != 0 && pixels <= kMaxDecodedPixels &&
         pixels <= kMostPixelsPerFileByte * fileBytes;
}

// Every pixel as blue, green, red, alpha in 8 bits, the samples as stored
// unless a gAMA or sRGB chunk says otherwise.
void setTransforms(png_structp png, png_infop info) {
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  png_read_update_info(png, info);
}

// Reads the pixels pass by pass (one pass unless interlaced) into the
// reducer. Only plain data lives here: libpng may jump out of any call.
void readPasses(png_structp png, png_infop info, png_bytep row, BlockReducer &reducer) {
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const bool interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
  for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
    const png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
    const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
    if (columns == 0 || rows == 0) continue;
    const int x0 = interlaced ? PNG_PASS_START_COL(pass) : 0;
    const int stride = interlaced ? PNG_PASS_COL_OFFSET(pass) : 1;
    for (png_uint_32 r = 0; r < rows; ++r) {
      png_read_row(png, row, nullptr);
      const png_uint_32 y =
          interlaced ? PNG_PASS_START_ROW(pass) + r * PNG_PASS_ROW_OFFSET(pass) : r;
      reducer.addRow(row, static_cast<int>(columns), x0, stride, static_cast<int>(y));
    }
  }
}

// The objects that own memory live in the caller's frame: longjmp must not
// skip their destructors.
bool decode(std::span<const std::uint8_t> bytes, Size fitBox, std::vector<png_byte> &row,
            BlockReducer &reducer) {
  MemorySource source{bytes.data(), bytes.size(), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOut, ignoreWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  setLimits(png);
  png_set_read_fn(png, &source, readFromMemory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!plausibleSize(width, height, bytes.size())) png_error(png, "implausible size");
  setTransforms(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{width} * 4) png_error(png, "unexpected layout");
  row.resize(std::size_t{width} * 4);
  reducer.start(static_cast<int>(width), static_cast<int>(height),
                reductionFactor(width, height, fitBox));
  readPasses(png, info, row.data(), reducer);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool hasPngSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::optional<PixelImage> readPng(std::span<const std::uint8_t> bytes, Size fitBox) {
  if (!hasPngSignature(bytes)) return std::nullopt;
  std::vector<png_byte> row;
  BlockReducer reducer;
  if (!decode(bytes, fitBox, row, reducer)) return std::nullopt;
  return reducer.finish();
}

}  // namespace luma::imagetool
