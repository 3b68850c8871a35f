// The JPEG reader: CMYK files as print programs write them, and the reduced
// decode of a picture that is only going to be fitted into a box.
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/picture/JpegReader.h"
#include "tests/common/picture/test_jpeg.h"

namespace luma::imagetool {
namespace {

// No cyan, two thirds magenta, four fifths yellow, a fifth black: the ink
// leaves rgb(204, 68, 41).
constexpr std::array<std::uint8_t, 4> kBrickInk = {0, 170, 204, 51};
constexpr int kBrick[] = {204, 68, 41};

TEST(JpegReader, CmykFilesArriveAsRgb) {
  using test::CmykForm;
  const struct {
    const char *name;
    CmykForm form;
  } cases[] = {{"plain CMYK", CmykForm::PlainCmyk},
               {"inverted CMYK behind Adobe's marker", CmykForm::AdobeCmyk},
               {"YCCK", CmykForm::AdobeYcck}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const auto picture = readJpeg(test::cmykJpeg(24, 16, kBrickInk, c.form));
    ASSERT_TRUE(picture.has_value());
    ASSERT_EQ(picture->pixels.width, 24);
    ASSERT_EQ(picture->pixels.height, 16);
    const std::uint32_t pixel = picture->pixels.at(13, 9);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    for (int channel = 0; channel < 3; ++channel) {
      const int got = static_cast<int>((pixel >> (16 - 8 * channel)) & 0xFF);
      EXPECT_LE(std::abs(got - kBrick[channel]), 2)
          << "channel " << channel << " of " << std::hex << pixel;
    }
  }
}

// The scale is the smallest eighth at which the picture still covers its
// place in the box; a picture smaller than that place stays whole.
TEST(JpegReader, DecodesJustLargeEnoughForTheBox) {
  const struct {
    Size file;
    Size box;
    Size decoded;
  } cases[] = {
      {{2000, 1500}, {240, 240}, {250, 188}},      // 1/8; needs 240 x 180
      {{1000, 750}, {240, 240}, {250, 188}},       // 2/8
      {{1200, 1600}, {1000, 750}, {600, 800}},     // 4/8; needs 562 x 750
      {{3000, 4000}, {2000, 1500}, {1125, 1500}},  // 3/8 meets 1125 x 1500 exactly
      {{600, 800}, {1000, 750}, {600, 800}},       // 7/8 would leave 525 x 700
      {{200, 100}, {240, 240}, {200, 100}},        // to be enlarged
      {{2000, 1500}, {}, {2000, 1500}},            // no box
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.file.width << " x " << c.file.height << " into "
                                    << c.box.width << " x " << c.box.height);
    const auto picture = readJpeg(test::grayJpeg(c.file.width, c.file.height), c.box);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ((Size{picture->pixels.width, picture->pixels.height}), c.decoded);
    EXPECT_NEAR(static_cast<int>(picture->pixels.at(picture->pixels.width / 2, 0) & 0xFF), 128, 2);
  }
}

// Valid kinds libjpeg was built without say so; a broken file is damaged.
TEST(JpegReader, UnsupportedKindsAreToldFromDamagedFiles) {
  const auto plain = test::grayJpeg(16, 16);
  auto cut = plain;
  cut.resize(cut.size() / 2);
  const struct {
    const char *name;
    std::vector<std::uint8_t> file;
    DecodeFailure failure;
  } cases[] = {
      {"12-bit extended sequential", test::withFrameKind(plain, 0xC1, 12),
       DecodeFailure::UnsupportedKind},
      {"12-bit progressive", test::withFrameKind(plain, 0xC2, 12), DecodeFailure::UnsupportedKind},
      {"lossless", test::withFrameKind(plain, 0xC3, 8), DecodeFailure::UnsupportedKind},
      {"hierarchical", test::withFrameKind(plain, 0xC5, 8), DecodeFailure::UnsupportedKind},
      {"cut in half", cut, DecodeFailure::Damaged},
      {"no frame at all", {0xFF, 0xD8, 0xFF, 0xD9}, DecodeFailure::Damaged},
  };
  for (const auto &c : cases) {
    const auto picture = readJpeg(c.file);
    EXPECT_FALSE(picture.has_value()) << c.name;
    EXPECT_EQ(picture.failure(), c.failure) << c.name;
  }
}

}  // namespace
}  // namespace luma::imagetool
