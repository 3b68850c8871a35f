// The PNG and GIF readers: colours, transparency, interlacing, and broken
// files that must only be refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include <png.h>

#include "common/picture/GifLzw.h"
#include "common/picture/GifReader.h"
#include "common/picture/PngReader.h"
#include "tests/common/picture/test_png.h"

namespace luma::imagetool {
namespace {

// Made with ImageMagick: 3 x 2 (red, lime, blue / white, black, yellow),
// the same interlaced, 2 x 1 (red, transparent), and a 3 x 9 interlaced
// gradient from red to blue.
const std::vector<std::uint8_t> kPlainGif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf2, 0x05, 0x00, 0x00, 0x00, 0x00,
    0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0xff, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x00, 0x03, 0x04, 0x18, 0x42, 0x05, 0x93, 0x00, 0x3b};

const std::vector<std::uint8_t> kInterlacedGif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x02, 0x00, 0xf2, 0x05, 0x00, 0x00, 0x00, 0x00,
    0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0xff, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x40, 0x03, 0x04, 0x18, 0x42, 0x05, 0x93, 0x00, 0x3b};

const std::vector<std::uint8_t> kTransparentGif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x01, 0x00, 0xf0, 0x00, 0x00, 0xff, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x01, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x0a, 0x00, 0x3b};

const std::vector<std::uint8_t> kTallInterlacedGif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x03, 0x00, 0x09, 0x00, 0xf3, 0x00, 0x00, 0xff, 0x00, 0x00,
    0xdf, 0x00, 0x20, 0xbf, 0x00, 0x40, 0x9f, 0x00, 0x60, 0x60, 0x00, 0x9f, 0x40, 0x00, 0xbf, 0x20,
    0x00, 0xdf, 0x00, 0x00, 0xff, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x09, 0x00, 0x40, 0x04,
    0x0d, 0x10, 0xc8, 0x43, 0x91, 0x15, 0xb8, 0xe8, 0xc0, 0x87, 0x27, 0xa0, 0x21, 0x46, 0x00, 0x3b};

// Made JUCE's own GIF loader read past its buffer.
const std::vector<std::uint8_t> kJuceCrashGif = {
    0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x10, 0x00, 0x10, 0x00, 0xf3, 0x00, 0x00, 0xff, 0x00,
    0x00, 0xee, 0x00, 0x11, 0xdd, 0x00, 0x22, 0xcc, 0x00, 0x33, 0xbb, 0x00, 0x44, 0xaa, 0x00,
    0x55, 0x99, 0x00, 0x66, 0x88, 0x00, 0x77, 0x77, 0x00, 0x88, 0x66, 0x00, 0x99, 0x00, 0x44,
    0x55, 0xaa, 0x00, 0xbb, 0x33, 0x00, 0xcc, 0x22, 0x00, 0xdd, 0x11, 0x00, 0xee, 0x00, 0x00,
    0xff, 0x21, 0xf9, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x10,
    0x00, 0x10, 0x00, 0x00, 0x04, 0x4e, 0x10, 0xc8, 0x49, 0x2b, 0x08, 0x38, 0xeb, 0x1d, 0x84,
    0xff, 0x60, 0x28, 0x0c, 0x64, 0x69, 0x9e, 0x03, 0xa1, 0xae, 0x00, 0x11, 0xdd, 0x00, 0x22,
    0xcc, 0x00, 0x33, 0xdf, 0x78, 0x6e, 0x1c, 0x7c, 0xef, 0xff, 0x07, 0x84, 0x70, 0xcf, 0xe8,
    0xb4, 0xe3, 0xc1, 0x6e, 0xbb, 0xdf, 0x8f, 0x08, 0x00, 0x3b};

// The 3 x 2 picture as PNG.
const std::vector<std::uint8_t> kPlainPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0x12, 0x16, 0xf1,
    0x4d, 0x00, 0x00, 0x00, 0x04, 0x67, 0x41, 0x4d, 0x41, 0x00, 0x00, 0xb1, 0x8f, 0x0b, 0xfc, 0x61,
    0x05, 0x00, 0x00, 0x00, 0x20, 0x63, 0x48, 0x52, 0x4d, 0x00, 0x00, 0x7a, 0x26, 0x00, 0x00, 0x80,
    0x84, 0x00, 0x00, 0xfa, 0x00, 0x00, 0x00, 0x80, 0xe8, 0x00, 0x00, 0x75, 0x30, 0x00, 0x00, 0xea,
    0x60, 0x00, 0x00, 0x3a, 0x98, 0x00, 0x00, 0x17, 0x70, 0x9c, 0xba, 0x51, 0x3c, 0x00, 0x00, 0x00,
    0x06, 0x62, 0x4b, 0x47, 0x44, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0xa0, 0xbd, 0xa7, 0x93, 0x00,
    0x00, 0x00, 0x07, 0x74, 0x49, 0x4d, 0x45, 0x07, 0xea, 0x0c, 0x0c, 0x0d, 0x27, 0x2c, 0x14, 0xe8,
    0x8d, 0x28, 0x00, 0x00, 0x00, 0x18, 0x49, 0x44, 0x41, 0x54, 0x08, 0xd7, 0x63, 0xf8, 0xcf, 0xc0,
    0xc0, 0x00, 0xc1, 0xff, 0xff, 0xff, 0x67, 0x60, 0x60, 0xf8, 0xff, 0x9f, 0x01, 0x00, 0x49, 0xca,
    0x07, 0xf9, 0x20, 0xf9, 0x61, 0x69, 0x00, 0x00, 0x00, 0x25, 0x74, 0x45, 0x58, 0x74, 0x64, 0x61,
    0x74, 0x65, 0x3a, 0x63, 0x72, 0x65, 0x61, 0x74, 0x65, 0x00, 0x32, 0x30, 0x32, 0x36, 0x2d, 0x31,
    0x32, 0x2d, 0x31, 0x32, 0x54, 0x31, 0x33, 0x3a, 0x33, 0x39, 0x3a, 0x32, 0x38, 0x2b, 0x30, 0x30,
    0x3a, 0x30, 0x30, 0x5b, 0x40, 0x66, 0x8c, 0x00, 0x00, 0x00, 0x25, 0x74, 0x45, 0x58, 0x74, 0x64,
    0x61, 0x74, 0x65, 0x3a, 0x6d, 0x6f, 0x64, 0x69, 0x66, 0x79, 0x00, 0x32, 0x30, 0x32, 0x36, 0x2d,
    0x31, 0x32, 0x2d, 0x31, 0x32, 0x54, 0x31, 0x33, 0x3a, 0x33, 0x39, 0x3a, 0x32, 0x38, 0x2b, 0x30,
    0x30, 0x3a, 0x30, 0x30, 0x2a, 0x1d, 0xde, 0x30, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44,
    0xae, 0x42, 0x60, 0x82};

TEST(GifReader, DecodesColoursInterlacingAndTransparency) {
  const std::vector<std::uint32_t> expected = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                               0xFFFFFFFF, 0xFF000000, 0xFFFFFF00};
  for (const auto *file : {&kPlainGif, &kInterlacedGif}) {
    const auto image = readGif(*file);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 3);
    ASSERT_EQ(image->height, 2);
    EXPECT_EQ(image->argb, expected);
  }
  const auto tall = readGif(kTallInterlacedGif);
  ASSERT_TRUE(tall);
  std::vector<int> reds;
  for (int y = 0; y < tall->height; ++y)
    reds.push_back(static_cast<int>(tall->at(0, y) >> 16 & 0xFF));
  EXPECT_EQ(reds, (std::vector<int>{255, 223, 191, 159, 128, 96, 64, 32, 0}));

  const auto transparent = readGif(kTransparentGif);
  ASSERT_TRUE(transparent);
  EXPECT_EQ(transparent->at(0, 0), 0xFFFF0000u);
  EXPECT_EQ(transparent->at(1, 0) >> 24, 0u);
}

TEST(GifReader, BrokenFilesAreRefused) {
  EXPECT_FALSE(readGif(kJuceCrashGif));
  for (std::size_t cut : {6u, 13u, 30u, 50u}) {
    const std::vector<std::uint8_t> truncated(kPlainGif.begin(),
                                              kPlainGif.begin() + static_cast<long>(cut));
    EXPECT_FALSE(readGif(truncated)) << cut;
  }
  EXPECT_FALSE(readGif(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'}));
  EXPECT_FALSE(readGif(kPlainPng));
}

TEST(GifReader, HugeClaimedPictureCostsNothingUntilItsDataArrives) {
  // The 3 x 2 file with its picture claiming 16000 x 16000 pixels, below
  // the general limit: refused once the data runs out, nothing allocated.
  auto huge = kPlainGif;
  const std::size_t desc = 0x2D;  // image separator ','
  ASSERT_EQ(huge[desc], 0x2C);
  const std::uint8_t size[] = {0x80, 0x3E, 0x80, 0x3E};
  std::copy(std::begin(size), std::end(size), huge.begin() + desc + 5);
  EXPECT_FALSE(readGif(huge));
}

// GIF picture data made the way encoders make it: codes widen as the table
// grows, and a clear code starts again when it is full.
std::vector<std::uint8_t> lzwSubBlocks(const std::vector<std::uint16_t> &indexes, int startSize) {
  const int clear = 1 << startSize, end = clear + 1;
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int bitCount = 0;
  int width = startSize + 1;
  const auto put = [&](int code) {
    bits |= static_cast<std::uint32_t>(code) << bitCount;
    for (bitCount += width; bitCount >= 8; bitCount -= 8, bits >>= 8)
      bytes.push_back(static_cast<std::uint8_t>(bits));
  };
  std::map<std::pair<int, int>, int> table;
  int next = end + 1;
  put(clear);
  int prefix = indexes.front();
  for (std::size_t i = 1; i < indexes.size(); ++i) {
    const int v = indexes[i];
    if (const auto found = table.find({prefix, v}); found != table.end()) {
      prefix = found->second;
      continue;
    }
    put(prefix);
    if (next < 4096) {
      table[{prefix, v}] = next++;
      if (next > (1 << width) && width < 12) ++width;
    } else {
      put(clear);
      table.clear();
      next = end + 1;
      width = startSize + 1;
    }
    prefix = v;
  }
  put(prefix);
  put(end);
  if (bitCount > 0) bytes.push_back(static_cast<std::uint8_t>(bits));
  std::vector<std::uint8_t> blocks;
  for (std::size_t at = 0; at < bytes.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, bytes.size() - at);
    blocks.push_back(static_cast<std::uint8_t>(n));
    blocks.insert(blocks.end(), bytes.begin() + static_cast<long>(at),
                  bytes.begin() + static_cast<long>(at + n));
  }
  blocks.push_back(0);
  return blocks;
}

struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint16_t> indexes;
  int startCodeSize = 8;
};

void putWord(std::vector<std::uint8_t> &out, int v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A GIF of one frame on a screen of the given size, with a global colour
// table of 256 entries: index i is rgb(i, 255 - i, 7).
std::vector<std::uint8_t> makeGif(int screenWidth, int screenHeight, const GifFrame &f) {
  std::vector<std::uint8_t> out{'G', 'I', 'F', '8', '9', 'a'};
  putWord(out, screenWidth);
  putWord(out, screenHeight);
  out.insert(out.end(), {0xF7, 0, 0});
  for (int i = 0; i < 256; ++i)
    out.insert(out.end(), {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7});
  out.push_back(',');
  for (int v : {f.left, f.top, f.width, f.height}) putWord(out, v);
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(f.startCodeSize));
  const auto blocks = lzwSubBlocks(f.indexes, f.startCodeSize);
  out.insert(out.end(), blocks.begin(), blocks.end());
  out.push_back(';');
  return out;
}

std::uint32_t gifColour(int index) {
  return 0xFF000007u | static_cast<std::uint32_t>(index) << 16 |
         static_cast<std::uint32_t>(255 - index) << 8;
}

// A pattern with long repeats and noise, so that the table fills, widens
// the codes and is cleared.
std::vector<std::uint16_t> patternIndexes(int width, int height, int colours) {
  std::vector<std::uint16_t> indexes;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      indexes.push_back(static_cast<std::uint16_t>((x / 3 + y * y + (x * y) % 5) % colours));
  return indexes;
}

// The first frame goes on its logical screen, the rest transparent; a frame
// that overhangs the screen is taken alone.
TEST(GifReader, FirstFrameIsPlacedOnItsScreen) {
  const GifFrame frame{
      .left = 25, .top = 0, .width = 50, .height = 50, .indexes = patternIndexes(50, 50, 4)};
  const auto placed = readGif(makeGif(75, 50, frame));
  ASSERT_TRUE(placed);
  ASSERT_EQ((Size{placed->width, placed->height}), (Size{75, 50}));
  for (int y : {0, 49})
    for (int x = 0; x < 75; ++x) {
      const std::uint32_t want =
          x < 25 ? 0u : gifColour(frame.indexes[static_cast<std::size_t>(y * 50 + x - 25)]);
      EXPECT_EQ(placed->at(x, y), want) << x << ", " << y;
    }

  const auto overhanging = readGif(makeGif(60, 50, frame));
  ASSERT_TRUE(overhanging);
  EXPECT_EQ((Size{overhanging->width, overhanging->height}), (Size{50, 50}));
  EXPECT_EQ(overhanging->at(0, 0), gifColour(frame.indexes[0]));

  // A screen too large to fill with nothing: the frame alone.
  const auto onHugeScreen = readGif(makeGif(65535, 65535, frame));
  ASSERT_TRUE(onHugeScreen);
  EXPECT_EQ((Size{onHugeScreen->width, onHugeScreen->height}), (Size{50, 50}));
}

// Start code sizes up to 11 bits are valid (codes are at most 12 bits
// wide); giflib takes up to 8, the reader's own decoder the rest.
TEST(GifReader, StartCodeSizesUpTo11BitsGiveTheSamePicture) {
  const auto indexes = patternIndexes(120, 90, 200);
  for (int size = 8; size <= 11; ++size) {
    SCOPED_TRACE(size);
    const auto image = readGif(
        makeGif(120, 90, {.width = 120, .height = 90, .indexes = indexes, .startCodeSize = size}));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->argb.size(), indexes.size());
    for (std::size_t i = 0; i < indexes.size(); ++i)
      ASSERT_EQ(image->argb[i], gifColour(indexes[i])) << i;
  }
  // Literal codes past the colour table show black.
  const auto beyond =
      readGif(makeGif(2, 1, {.width = 2, .height = 1, .indexes = {300, 5}, .startCodeSize = 11}));
  ASSERT_TRUE(beyond);
  EXPECT_EQ(beyond->argb, (std::vector<std::uint32_t>{0xFF000000u, gifColour(5)}));
  EXPECT_FALSE(
      readGif(makeGif(2, 1, {.width = 2, .height = 1, .indexes = {1, 5}, .startCodeSize = 12})));
}

// The decoder against giflib on the same data, and on data cut short.
TEST(GifLzw, AgreesWithGiflibAndRefusesShortData) {
  for (int size : {2, 5, 8}) {
    const auto indexes = patternIndexes(64, 64, 1 << size);
    const auto gif =
        makeGif(64, 64, {.width = 64, .height = 64, .indexes = indexes, .startCodeSize = size});
    const auto viaGiflib = readGif(gif);
    ASSERT_TRUE(viaGiflib) << size;
    const std::size_t dataStart = 13 + 768 + 10 + 1;
    const auto own = decodeGifLzw(std::span(gif).subspan(dataStart), size, indexes.size());
    ASSERT_TRUE(own) << size;
    EXPECT_EQ(*own, indexes) << size;
    for (std::size_t i = 0; i < indexes.size(); ++i)
      ASSERT_EQ(viaGiflib->argb[i], gifColour(indexes[i])) << size << " at " << i;
    const auto cut = std::span(gif).subspan(dataStart, (gif.size() - dataStart) / 2);
    EXPECT_FALSE(decodeGifLzw(cut, size, indexes.size())) << size;
  }
  const std::vector<std::uint8_t> firstCodeNotALiteral = {2, 0x07, 0x00, 0};
  EXPECT_FALSE(decodeGifLzw(firstCodeNotALiteral, 2, 4));
}

TEST(PngReader, SignatureDecides) {
  EXPECT_TRUE(hasPngSignature(kPlainPng));
  EXPECT_FALSE(hasPngSignature(kPlainGif));
  EXPECT_TRUE(hasGifSignature(kPlainGif));
  const auto image = readPng(kPlainPng);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(1, 0), 0xFF00FF00u);
}

// 16-bit files hold their samples as stored, reduced to 8 bits, whether or
// not a gAMA chunk names the usual gamma; libpng's default for a 16-bit file
// without one is linear light, which washes rgb(220, 30, 30) out to about
// rgb(238, 96, 96).
TEST(PngReader, SixteenBitSamplesArriveAsStored) {
  constexpr std::uint16_t k220 = 220 * 257, k30 = 30 * 257, k100 = 100 * 257, kOpaque = 0xFFFF;
  struct Case {
    const char *name;
    int colourType;
    std::vector<std::uint16_t> samples;
    std::optional<std::uint32_t> gamma;
    std::uint32_t expected;
  };
  const std::vector<Case> cases = {
      {"RGB without colour space", PNG_COLOR_TYPE_RGB, {k220, k30, k30}, {}, 0xFFDC1E1E},
      {"RGB with gAMA 1/2.2", PNG_COLOR_TYPE_RGB, {k220, k30, k30}, 45455, 0xFFDC1E1E},
      {"RGBA without colour space", PNG_COLOR_TYPE_RGBA, {k220, k30, k30, kOpaque}, {}, 0xFFDC1E1E},
      {"gray without colour space", PNG_COLOR_TYPE_GRAY, {k100}, {}, 0xFF646464},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = readPng(test::writePng({.width = 30,
                                               .height = 20,
                                               .bitDepth = 16,
                                               .colourType = c.colourType,
                                               .samples = c.samples,
                                               .gamma = c.gamma}));
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 30);
    const std::uint32_t pixel = image->at(12, 7);
    for (int shift : {0, 8, 16, 24}) {
      const int got = static_cast<int>((pixel >> shift) & 0xFF);
      const int want = static_cast<int>((c.expected >> shift) & 0xFF);
      EXPECT_LE(std::abs(got - want), 1) << "byte at bit " << shift << " of " << std::hex << pixel;
    }
  }
}

// 4 x 4 blocks of one colour each, some half transparent; the first block
// is opaque red and transparent in alternate columns.
std::uint32_t blockPattern(int x, int y) {
  const int bx = x / 4, by = y / 4;
  if (bx == 0 && by == 0) return x % 2 == 0 ? 0xFFFF0000u : 0u;
  const std::uint32_t alpha = (bx + by) % 2 == 0 ? 0xFFu : 0x80u;
  return alpha << 24 | static_cast<std::uint32_t>(bx * 10) << 16 |
         static_cast<std::uint32_t>(by * 15) << 8 | static_cast<std::uint32_t>(bx * by % 256);
}

// Interlaced files deliver their pixels in seven passes; both kinds must
// land every pixel in its place, whole and reduced by blocks while read.
TEST(PngReader, PlainAndInterlacedFilesGiveThePictureWholeOrReduced) {
  PixelImage pattern{.width = 98, .height = 64, .argb = {}};
  for (int y = 0; y < pattern.height; ++y)
    for (int x = 0; x < pattern.width; ++x) pattern.argb.push_back(blockPattern(x, y));
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "plain");
    const auto file = test::writeRgbaPng(pattern, interlaced);
    const auto whole = readPng(file);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->argb, pattern.argb);

    // Fitting 98 x 64 into 24 x 24 needs 24 x 15: a factor of 4 leaves
    // 25 x 16, the last column from the two columns left over.
    const auto reduced = readPng(file, {24, 24});
    ASSERT_TRUE(reduced);
    ASSERT_EQ((Size{reduced->width, reduced->height}), (Size{25, 16}));
    EXPECT_EQ(reduced->at(0, 0), 0x80FF0000u) << "transparent pixels darken the block";
    for (int by = 0; by < 16; ++by)
      for (int bx = 0; bx < 25; ++bx)
        if (bx != 0 || by != 0) {
          EXPECT_EQ(reduced->at(bx, by), blockPattern(4 * bx, 4 * by)) << bx << ", " << by;
        }
  }
}

}  // namespace
}  // namespace luma::imagetool
