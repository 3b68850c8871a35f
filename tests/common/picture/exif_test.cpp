// The Exif orientation reader: byte orders, directories, and blocks that
// would make a careless walk loop or read past the data.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/picture/ExifOrientation.h"
#include "common/picture/JpegReader.h"
#include "tests/common/picture/test_jpeg.h"

namespace luma::imagetool {
namespace {

using test::TiffBuilder;
constexpr std::uint16_t kOrientation = 274;
constexpr std::uint16_t kShort = 3;

Orientation orientationOf(const TiffBuilder &tiff) {
  return readJpegOrientation(test::withApp1(test::grayJpeg(16, 8), tiff.app1()));
}

TEST(ExifOrientation, EveryValueInBothByteOrders) {
  const struct {
    std::uint32_t value;
    Orientation expected;
  } cases[] = {{1, {0, false}}, {2, {0, true}},   {3, {180, false}}, {4, {180, true}},
               {5, {90, true}}, {6, {90, false}}, {7, {270, true}},  {8, {270, false}},
               {9, {0, false}}, {0, {0, false}}};
  for (bool big : {true, false}) {
    for (const auto &c : cases) {
      TiffBuilder tiff(big);
      tiff.directory({{271, 2, 4, 0x41424300}, {kOrientation, kShort, 1, c.value}});
      EXPECT_EQ(orientationOf(tiff), c.expected) << (big ? "MM " : "II ") << c.value;
    }
  }
}

TEST(ExifOrientation, NoExifBlockMeansAsStored) {
  const auto plain = test::grayJpeg(8, 8);
  EXPECT_EQ(readJpegOrientation(plain), Orientation{});
  const auto marker = findExifMarker(plain);
  ASSERT_TRUE(marker.has_value());  // readable, but nothing found
  EXPECT_TRUE(marker->empty());
}

TEST(ExifOrientation, OtherValueTypes) {
  const struct {
    std::uint16_t type;
    std::uint32_t value;
    Orientation expected;
  } cases[] = {
      {4, 6, {90, false}},           // LONG
      {9, 8, {270, false}},          // SLONG
      {2, 0x36000000, {90, false}},  // ASCII "6"
      {1, 0, {0, false}},            // BYTE 0 in the first byte
      {5, 0, {0, false}},            // RATIONAL matches no text
  };
  for (const auto &c : cases) {
    TiffBuilder tiff(false);
    tiff.directory({{kOrientation, c.type, c.type == 2 ? 2u : 1u, c.value}});
    EXPECT_EQ(orientationOf(tiff), c.expected) << c.type;
  }
}

TEST(ExifOrientation, FoundInTheExifDirectoryButNotInTheGpsDirectory) {
  for (std::uint16_t subTag : {34665, 34853}) {
    TiffBuilder tiff(true);
    const std::uint32_t ifd0 = tiff.directory({{subTag, 4, 1, 0}});
    const std::uint32_t sub = tiff.directory({{kOrientation, kShort, 1, 6}});
    tiff.patch32(ifd0 + 2 + 8, sub);
    const Orientation expected = subTag == 34665 ? Orientation{90, false} : Orientation{};
    EXPECT_EQ(orientationOf(tiff), expected) << subTag;
  }
}

TEST(ExifOrientation, TheFirstEntryOutsideGpsWins) {
  // IFD0 points to GPS (orientation 3) and chains to IFD1 (orientation 6).
  TiffBuilder tiff(false);
  const std::uint32_t ifd0 = tiff.directory({{34853, 4, 1, 0}});
  const std::uint32_t gps = tiff.directory({{kOrientation, kShort, 1, 3}});
  const std::uint32_t ifd1 = tiff.directory({{kOrientation, kShort, 1, 6}});
  tiff.patch32(ifd0 + 2 + 8, gps);
  tiff.patch32(ifd0 + 2 + 12, ifd1);
  EXPECT_EQ(orientationOf(tiff), (Orientation{90, false}));
}

TEST(ExifOrientation, LoopingChainsEnd) {
  {
    // A directory whose next directory is itself.
    TiffBuilder tiff(true);
    const std::uint32_t ifd0 = tiff.directory({{kOrientation, kShort, 1, 8}});
    tiff.patch32(ifd0 + 2 + 12, ifd0);
    EXPECT_EQ(orientationOf(tiff), (Orientation{270, false}));
  }
  {
    // Two directories pointing at each other through sub-directory tags.
    TiffBuilder tiff(false);
    const std::uint32_t a = tiff.directory({{34665, 4, 1, 0}});
    const std::uint32_t b = tiff.directory({{40965, 4, 1, 0}}, 8);
    tiff.patch32(a + 2 + 8, b);
    tiff.patch32(b + 2 + 8, a);
    EXPECT_EQ(orientationOf(tiff), Orientation{});
  }
}

TEST(ExifOrientation, OffsetsPastTheDataAreClamped) {
  {
    TiffBuilder tiff(true);
    tiff.directory({{kOrientation, kShort, 1, 6}});
    tiff.setFirstDirectory(0xFFFFFFF0u);
    EXPECT_EQ(orientationOf(tiff), Orientation{});
  }
  {
    // Values stored far away, huge counts, a sub-directory beyond the end,
    // and an entry count larger than the data holds.
    TiffBuilder tiff(false);
    tiff.directory({{kOrientation, kShort, 1, 3},
                    {270, 2, 0x40000000, 0xFFFFFF00u},
                    {kOrientation, 5, 0xFFFFFFFFu, 0x7FFFFFFF},
                    {34665, 4, 1, 0xFFFFFFFFu}},
                   0x7FFFFFF0);
    // The entry count becomes 0xFFFF; the first entry's tag stays 274.
    tiff.patch32(8, 0x0112FFFFu);
    EXPECT_EQ(orientationOf(tiff), (Orientation{180, false}));
  }
}

TEST(ExifOrientation, BrokenFilesNeverEndTheProcess) {
  auto jpeg = test::withApp1(test::grayJpeg(8, 8), TiffBuilder(true).app1());
  const std::vector<std::vector<std::uint8_t>> inputs = {
      {},
      {0xFF, 0xD8},
      {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 'E', 'x', 'i', 'f'},
      {0x00, 0x01, 0x02, 0x03},
      std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20),
  };
  for (const auto &input : inputs) {
    EXPECT_FALSE(findExifMarker(input).has_value()) << input.size();
    EXPECT_EQ(readJpegOrientation(input), Orientation{});
  }
  // A short marker that starts with "Exif" but holds no TIFF data.
  EXPECT_EQ(orientationFromExif(std::vector<std::uint8_t>{'E', 'x', 'i', 'f', 0, 0, 'M'}),
            Orientation{});
}

TEST(JpegReader, AFileThatFailsOnlyWhileDecodingIsRefused) {
  auto jpeg = test::grayJpeg(16, 16);
  const auto good = readJpeg(jpeg);
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->pixels.width, 16);
  EXPECT_EQ(good->pixels.at(5, 5) >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(good->pixels.at(5, 5) & 0xFF), 128, 2);
  // The first Huffman table gets three codes of length 1, which cannot
  // exist; libjpeg notices when decoding starts, not in the header.
  const std::uint8_t marker[] = {0xFF, 0xC4};
  const auto dht = std::search(jpeg.begin(), jpeg.end(), std::begin(marker), std::end(marker));
  ASSERT_NE(dht, jpeg.end());
  auto bits = dht + 5;  // after marker, length and table class/id
  const int moved = bits[0] + bits[1] + bits[2];
  bits[0] = 3;
  bits[1] = static_cast<std::uint8_t>(moved - 3);
  bits[2] = 0;
  EXPECT_TRUE(findExifMarker(jpeg).has_value());
  EXPECT_FALSE(readJpeg(jpeg).has_value());
}

}  // namespace
}  // namespace luma::imagetool
