// The BMP reader: every supported kind, the refused kinds, and inputs that
// must not make it leave its buffers.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "common/picture/BmpReader.h"

namespace luma::imagetool {
namespace {

struct BmpSpec {
  int bits = 24;
  std::int32_t width = 3;
  std::int32_t height = 2;  // negative: rows stored top-down
  std::uint32_t coloursUsed = 0;
  std::uint32_t infoSize = 40;
  std::uint32_t compression = 0;
  std::vector<std::uint32_t> palette{};            // 0xRRGGBB
  std::function<std::uint32_t(int, int)> pixel{};  // index or 0xRRGGBB, row 0 on top
};

void put(std::vector<std::uint8_t> &out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::size_t rowBytes(int bits, std::size_t width) {
  if (bits == 24) return width * 3 + width % 4;
  if (bits == 32) return width * 4;
  if (bits == 0) return width;  // refused kinds: any row length will do
  return (static_cast<std::size_t>(bits) * width + 31) / 32 * 4;
}

std::vector<std::uint8_t> makeBmp(const BmpSpec &s) {
  std::vector<std::uint8_t> out{'B', 'M'};
  put(out, 0, 4);  // file size: not read
  put(out, 0, 4);
  put(out, 0, 4);  // pixel offset: not read
  put(out, s.infoSize, 4);
  put(out, static_cast<std::uint32_t>(s.width), 4);
  put(out, static_cast<std::uint32_t>(s.height), 4);
  put(out, 1, 2);
  put(out, static_cast<std::uint32_t>(s.bits), 2);
  put(out, s.compression, 4);
  put(out, 0, 4);
  put(out, 0, 4);
  put(out, 0, 4);
  put(out, s.coloursUsed, 4);
  put(out, 0, 4);
  for (std::uint32_t c : s.palette) put(out, c & 0xFFFFFF, 4);
  const int h = std::abs(s.height);
  for (int r = 0; r < h && s.pixel; ++r) {
    const int y = s.height > 0 ? h - 1 - r : r;
    std::vector<std::uint8_t> row(rowBytes(s.bits, static_cast<std::size_t>(s.width)));
    for (int x = 0; x < s.width; ++x) {
      const std::uint32_t v = s.pixel(x, y);
      if (s.bits == 24 || s.bits == 32) {
        const std::size_t at = static_cast<std::size_t>(x) * static_cast<std::size_t>(s.bits / 8);
        row[at] = v & 0xFF;
        row[at + 1] = (v >> 8) & 0xFF;
        row[at + 2] = (v >> 16) & 0xFF;
        if (s.bits == 32) row[at + 3] = 0x12;  // ignored fourth byte
      } else if (s.bits == 1 || s.bits == 4 || s.bits == 8) {
        const int perByte = 8 / s.bits;
        const int shift = 8 - s.bits * (x % perByte + 1);
        row[static_cast<std::size_t>(x / perByte)] |= static_cast<std::uint8_t>(v << shift);
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

std::vector<std::uint32_t> palette(int entries) {
  std::vector<std::uint32_t> p;
  for (int i = 0; i < entries; ++i)
    p.push_back(static_cast<std::uint32_t>(i * 0x010203 + 0x204060) & 0xFFFFFF);
  return p;
}

struct KindCase {
  int bits;
  int width;
  bool topDown;
};

class BmpKinds : public testing::TestWithParam<KindCase> {};

TEST_P(BmpKinds, DecodesEveryPixel) {
  const auto [bits, width, topDown] = GetParam();
  BmpSpec s;
  s.bits = bits;
  s.width = width;
  s.height = topDown ? -3 : 3;
  const int entries = bits <= 8 ? (1 << bits) : 0;
  s.palette = palette(entries);
  const auto index = [entries](int x, int y) {
    return static_cast<std::uint32_t>((x + 2 * y + 1) % entries);
  };
  const auto direct = [](int x, int y) {
    return static_cast<std::uint32_t>(0x102030 * (x + 1) + 0x0A0B0C * y);
  };
  s.pixel = bits <= 8 ? std::function<std::uint32_t(int, int)>(index) : direct;
  const auto image = readBmp(makeBmp(s));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, width);
  ASSERT_EQ(image->height, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = bits <= 8 ? s.palette[index(x, y)] : direct(x, y) & 0xFFFFFF;
      EXPECT_EQ(image->at(x, y), 0xFF000000u | rgb) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(BitsWidthsAndRowOrder, BmpKinds,
                         testing::Values(KindCase{1, 3, false}, KindCase{1, 4, true},
                                         KindCase{4, 3, true}, KindCase{4, 4, false},
                                         KindCase{8, 3, false}, KindCase{8, 4, true},
                                         KindCase{24, 3, false}, KindCase{24, 3, true},
                                         KindCase{24, 4, false}, KindCase{32, 3, true},
                                         KindCase{32, 4, false}));

TEST(BmpReader, TopDownAndBottomUpDecodeIdentically) {
  BmpSpec s;
  s.pixel = [](int x, int y) { return static_cast<std::uint32_t>(0x112233 * (x + 3 * y + 1)); };
  const auto bottomUp = readBmp(makeBmp(s));
  s.height = -s.height;
  const auto topDown = readBmp(makeBmp(s));
  ASSERT_TRUE(bottomUp && topDown);
  EXPECT_EQ(bottomUp->argb, topDown->argb);
}

TEST(BmpReader, TwentyFourBitRowsOfThreeAndFourPixelsTakeTwelveBytes) {
  for (int width : {3, 4}) {
    BmpSpec s;
    s.width = width;
    s.height = 2;
    s.pixel = [](int, int) { return 0xABCDEFu; };
    auto file = makeBmp(s);
    EXPECT_EQ(file.size(), 54u + 2 * 12);
    EXPECT_TRUE(readBmp(file));
    file.pop_back();  // one byte short of the last row
    EXPECT_FALSE(readBmp(file)) << width;
  }
}

TEST(BmpReader, RefusesUnsupportedKinds) {
  const auto pixel = [](int, int) { return 0u; };
  std::vector<std::pair<const char *, BmpSpec>> cases = {
      {"16 bits", BmpSpec{.bits = 16}},
      {"compressed", BmpSpec{.bits = 8, .compression = 1}},
      {"OS/2 header", BmpSpec{.infoSize = 12}},
      {"24 bits with colours used", BmpSpec{.coloursUsed = 4}},
      {"32 bits with colours used", BmpSpec{.bits = 32, .coloursUsed = 1}},
      {"0 bits", BmpSpec{.bits = 0}},
      {"33 bits", BmpSpec{.bits = 33}},
  };
  for (auto &[name, spec] : cases) {
    spec.pixel = pixel;
    EXPECT_FALSE(readBmp(makeBmp(spec))) << name;
  }
  auto notBm = makeBmp(BmpSpec{.pixel = pixel});
  notBm[1] = 'A';
  EXPECT_FALSE(readBmp(notBm));
  EXPECT_FALSE(readBmp(std::vector<std::uint8_t>(53, 'B')));
}

TEST(BmpReader, RefusesImpossibleDimensionsWithoutAllocating) {
  const struct {
    std::int32_t width, height;
  } cases[] = {{0, 3},       {3, 0},       {-3, 3},          {INT_MAX, INT_MAX},
               {INT_MAX, 1}, {1, INT_MIN}, {100000, 100000}, {60000, -4000}};
  for (const auto &c : cases) {
    // Only a header and a few bytes of pixels.
    auto file = makeBmp(BmpSpec{.width = c.width, .height = c.height});
    file.resize(file.size() + 64, 0x7F);
    EXPECT_FALSE(readBmp(file)) << c.width << " x " << c.height;
  }
}

TEST(BmpReader, PaletteIndexesBeyondThePaletteStayInside) {
  // Two palette entries read, pixels pointing at entries 2 to 255.
  BmpSpec s{.bits = 8, .width = 4, .height = 2, .coloursUsed = 2};
  s.palette = {0x00FF00, 0x0000FF};
  s.pixel = [](int x, int y) { return static_cast<std::uint32_t>(x == 0 ? y : 200 + x); };
  const auto image = readBmp(makeBmp(s));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(0, 0), 0xFF00FF00u);
  EXPECT_EQ(image->at(0, 1), 0xFF0000FFu);
  EXPECT_EQ(image->at(3, 1), 0xFF000000u);
}

TEST(BmpReader, ColoursUsedSetsThePaletteSize) {
  // With 3 colours used, the pixel data starts after 12 palette bytes.
  BmpSpec s{.bits = 4, .width = 2, .height = 1, .coloursUsed = 3};
  s.palette = {0x111111, 0x222222, 0x333333};
  s.pixel = [](int x, int) { return static_cast<std::uint32_t>(x + 1); };
  const auto image = readBmp(makeBmp(s));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(0, 0), 0xFF222222u);
  EXPECT_EQ(image->at(1, 0), 0xFF333333u);
}

}  // namespace
}  // namespace luma::imagetool
