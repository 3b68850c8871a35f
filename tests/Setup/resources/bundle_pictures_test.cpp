// Pictures by name from a Resources folder: the file type in a name is
// ignored, a missing picture is invalid, and each file is read once.
#include <gtest/gtest.h>

#include "Setup/resources/bundle_pictures.h"
#include "tests/support/temp_folder.h"

namespace luma::setup {
namespace {

// Each test gets its own temporary folder holding one 3 x 2 PNG, transparent except for a red
// top-left pixel. It also gets a BundlePictures over that folder, which is built before SetUp
// writes the file.
class PicturesInAFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    juce::Image image(juce::Image::ARGB, 3, 2, true);
    image.setPixelAt(0, 0, juce::Colours::red);
    juce::FileOutputStream stream(folder.getChildFile("p32_piece.png"));
    ASSERT_TRUE(stream.openedOk());
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
  }

  // Members initialise in declaration order, so temp must come first: folder reads temp.path(),
  // and pictures takes folder.
  test::TempFolder temp;
  juce::File folder{temp.path()};
  BundlePictures pictures{folder};
};

TEST_F(PicturesInAFolder, NamesWithOrWithoutTheirTypeReadThePng) {
  // Only p32_piece.png exists on disk; the bare name and the .bmp name must both reach it.
  for (const char *name : {"p32_piece", "p32_piece.png", "p32_piece.bmp"}) {
    const juce::Image image = pictures.picture(name);
    ASSERT_TRUE(image.isValid()) << name;
    EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(0, 0, 3, 2)) << name;
    EXPECT_EQ(image.getPixelAt(0, 0), juce::Colours::red) << name;
  }
}

TEST_F(PicturesInAFolder, AMissingOrBrokenPictureIsInvalid) {
  EXPECT_FALSE(pictures.picture("p32_absent").isValid());
  ASSERT_TRUE(folder.getChildFile("p32_broken.png").replaceWithText("not a picture"));
  EXPECT_FALSE(pictures.picture("p32_broken").isValid());
}

TEST_F(PicturesInAFolder, EachFileIsReadOnce) {
  ASSERT_TRUE(pictures.picture("p32_piece").isValid());
  // Once the file is gone, a valid result can only come from the image kept at the first read.
  ASSERT_TRUE(folder.getChildFile("p32_piece.png").deleteFile());
  EXPECT_TRUE(pictures.picture("p32_piece").isValid());
}

}  // namespace
}  // namespace luma::setup
