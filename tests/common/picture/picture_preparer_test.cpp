// The whole load of one picture file: size limits per format, broken and
// missing files, and the controller's 240 x 240 JPEG.
#include <gtest/gtest.h>

#include <unistd.h>

#include "common/picture/PicturePreparer.h"
#include "tests/common/picture/test_jpeg.h"
#include "tests/imagetool/juce_environment.h"

namespace luma::imagetool {
namespace {

// Writes the bytes under the test's temporary home and replaces any earlier file of that name, so
// tests that reuse a name see only their own bytes.
juce::File writeFile(const juce::String &name, const std::vector<std::uint8_t> &bytes) {
  const juce::File file = test::temporaryHome().getChildFile(name);
  file.replaceWithData(bytes.data(), bytes.size());
  return file;
}

class PicturePreparerTest : public testing::Test {
 protected:
  // Every preparation here asks for 240 x 240, which the controller test below expects back for
  // both the encoded picture and the preview.
  PreparedPicture prepare(const juce::File &file) { return preparer.prepare(file, 240, 240); }
  PicturePreparer preparer{0.7f};
};

TEST_F(PicturePreparerTest, SizeLimitsAtTheBoundaryPerFormat) {
  // Each limit is a byte count: 512 MiB for BMP, 100 MiB for JPEG under either extension, 64 MiB
  // for PNG and 7 MiB for GIF.
  const struct {
    const char *extension;
    juce::int64 limit;
  } cases[] = {{"bmp", 536870912},
               {"jpg", 104857600},
               {"jpeg", 104857600},
               {"png", 67108864},
               {"gif", 7340032}};
  for (const auto &c : cases) {
    // Sparse files of exactly the limit and one byte more; neither decodes.
    for (const juce::int64 size : {c.limit, c.limit + 1}) {
      // Both sizes reuse one path per extension, so the file is deleted at the end of each round
      // before the next size is created.
      const juce::File file =
          test::temporaryHome().getChildFile(juce::String("big.") + c.extension);
      ASSERT_TRUE(file.create().wasOk());
      // truncate grows the empty file to the size without writing data, so on file systems with
      // sparse files even the half-gigabyte case takes no disk blocks.
      ASSERT_EQ(truncate(file.getFullPathName().toRawUTF8(), size), 0);
      // One byte over the limit gives TooLarge. At exactly the limit the zero-filled content is
      // accepted by the size check and then fails as Unreadable, so the limit itself is allowed.
      EXPECT_EQ(prepare(file).failure,
                size > c.limit ? PictureFailure::TooLarge : PictureFailure::Unreadable)
          << c.extension << " " << size;
      file.deleteFile();
    }
  }
}

TEST_F(PicturePreparerTest, BrokenMissingAndUnknownFilesFail) {
  for (const char *name : {"a.bmp", "a.jpg", "a.png", "a.gif"}) {
    // The same eight bytes go under every extension: a JPEG start and an APP1 marker cut off after
    // "Ex". Each must fail as Unreadable with no preview.
    const auto prepared = prepare(writeFile(name, {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x08, 'E', 'x'}));
    EXPECT_EQ(prepared.failure, PictureFailure::Unreadable) << name;
    EXPECT_FALSE(prepared.preview.isValid()) << name;
  }
  // A path that was never written gives CannotRead rather than Unreadable, which keeps an absent
  // file distinct from a damaged one.
  EXPECT_EQ(prepare(test::temporaryHome().getChildFile("missing.png")).failure,
            PictureFailure::CannotRead);
  EXPECT_EQ(prepare(writeFile("notes.txt", {'h', 'i'})).failure, PictureFailure::UnsupportedFormat);
}

// Valid files of a kind the readers do not take are reported as such, not
// as damaged.
TEST_F(PicturePreparerTest, UnsupportedKindsAreNamed) {
  // The header size at offset 14 is 12, the OS/2 form, and the pixel offset at 10 is 26.
  const std::vector<std::uint8_t> os2Bmp = {'B', 'M', 0, 0, 0, 0,  0, 0, 0,
                                            0,   26,  0, 0, 0, 12, 0, 0, 0};
  // A 40-byte header for 8 x 8 pixels whose compression field at offset 30 is 4, the format's
  // JPEG-compressed value.
  const std::vector<std::uint8_t> jpegInBmp = {
      'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0, 1,
      0,   0,   0, 4, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const struct {
    const char *name;
    std::vector<std::uint8_t> bytes;
    PictureFailure failure;
  } cases[] = {
      {"os2.bmp", os2Bmp, PictureFailure::UnsupportedBmpKind},
      {"jpeg-inside.bmp", jpegInBmp, PictureFailure::UnsupportedBmpKind},
      {"twelve-bit.jpg", test::withFrameKind(test::grayJpeg(16, 16), 0xC1, 12),
       PictureFailure::UnsupportedJpegKind},
      // A 12-bit JPEG under another name is still a JPEG.
      {"twelve-bit.png", test::withFrameKind(test::grayJpeg(16, 16), 0xC1, 12),
       PictureFailure::UnsupportedJpegKind},
  };
  // The .png case holding a JPEG fails as UnsupportedJpegKind, so the file's bytes, not only its
  // extension, decide which reader reports.
  for (const auto &c : cases) {
    const auto prepared = prepare(writeFile(c.name, c.bytes));
    EXPECT_EQ(prepared.failure, c.failure) << c.name;
    EXPECT_FALSE(prepared.preview.isValid()) << c.name;
  }
}

TEST_F(PicturePreparerTest, ControllerPictureIsTheEncoded240SquareJpeg) {
  const auto prepared = prepare(writeFile("picture.jpg", test::grayJpeg(64, 48)));
  // failure tests false only when preparation succeeded, which the size checks below rely on.
  ASSERT_FALSE(prepared.failure);
  ASSERT_GT(prepared.devicePicture.getSize(), 0u);
  // Decoding the encoded bytes again shows they form a readable image, and a 240 x 240 one even
  // though the source is 64 x 48.
  const juce::Image decoded = juce::ImageFileFormat::loadFrom(prepared.devicePicture.getData(),
                                                              prepared.devicePicture.getSize());
  ASSERT_TRUE(decoded.isValid());
  EXPECT_EQ(decoded.getWidth(), 240);
  EXPECT_EQ(decoded.getHeight(), 240);
  EXPECT_EQ(prepared.preview.getWidth(), 240);
  EXPECT_EQ(prepared.preview.getHeight(), 240);
}

}  // namespace
}  // namespace luma::imagetool
