// The JPEG reader's colour spaces: CMYK files as print programs write them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imagetool/picture/JpegReader.h"
#include "tests/imagetool/test_jpeg.h"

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

}  // namespace
}  // namespace luma::imagetool
