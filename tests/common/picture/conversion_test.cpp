// Fitting, stepwise downscaling, orientation and the controller's picture.
#include <gtest/gtest.h>
#include <zlib.h>

#include "common/picture/Fitting.h"
#include "common/picture/ImageConversion.h"
#include "common/picture/ImageLoader.h"
#include "common/picture/PngReader.h"
#include "tests/common/picture/test_jpeg.h"
#include "tests/imagetool/juce_environment.h"

namespace luma::imagetool {
namespace {

// An opaque RGB picture of one colour, the input for most conversion tests.
juce::Image filled(int w, int h, juce::Colour colour) {
  juce::Image image(juce::Image::RGB, w, h, false);
  image.clear(image.getBounds(), colour);
  return image;
}

// Anything below 8 in every channel counts as black, leaving room for JPEG noise in the border.
bool isBlack(juce::Colour c) {
  return c.getRed() < 8 && c.getGreen() < 8 && c.getBlue() < 8;
}

// Bounds of the non-black pixels of a picture.
juce::Rectangle<int> contentBounds(const juce::Image &image) {
  // The bounds start inverted, so the first non-black pixel sets all four edges. If no pixel
  // qualifies, right stays -1 and an empty rectangle comes back.
  int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x)
      if (!isBlack(image.getPixelAt(x, y))) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return right < 0 ? juce::Rectangle<int>()
                   : juce::Rectangle<int>(left, top, right - left + 1, bottom - top + 1);
}

// 400 x 200 scales by 240 / 400 to 240 x 120 at top (240 - 120) / 2 = 60, and 4000 x 3000 gives
// 240 x 180 at top 30. The 100 x 100 picture is scaled up to fill the box.
TEST(Fitting, PlacesPicturesInTheBox) {
  EXPECT_EQ(fitIntoBox(400, 200, 240, 240), (Placement{0, 60, 240, 120}));
  EXPECT_EQ(fitIntoBox(200, 400, 240, 240), (Placement{60, 0, 120, 240}));
  EXPECT_EQ(fitIntoBox(100, 100, 240, 240), (Placement{0, 0, 240, 240}));
  EXPECT_EQ(fitIntoBox(4000, 3000, 240, 240), (Placement{0, 30, 240, 180}));
}

// Each step keeps 0.7 of the width, rounded down: 672 x 0.7 = 470.4 becomes 470. The list ends at
// 329, whose next step of 230 would fall below the 240 target. A picture already smaller than the
// target gets no steps.
TEST(Fitting, StepwiseDownscaleOfA12MegapixelPhoto) {
  std::vector<int> widths;
  for (const Size s : downscaleSteps(4000, 3000, {240, 180}, 0.7f)) widths.push_back(s.width);
  EXPECT_EQ(widths, (std::vector<int>{2800, 1960, 1372, 960, 672, 470, 329}));
  EXPECT_TRUE(downscaleSteps(100, 100, {240, 240}, 0.7f).empty());
}

// The white picture must land exactly where fitIntoBox places it on a 240 x 240 square, with the
// rest black.
TEST(Conversion, FittedPicturesOnBlack) {
  const struct {
    int w, h;
    juce::Rectangle<int> content;
  } cases[] = {
      {400, 200, {0, 60, 240, 120}}, {200, 400, {60, 0, 120, 240}}, {100, 100, {0, 0, 240, 240}}};
  for (const auto &c : cases) {
    const juce::Image picture =
        makeDevicePicture(filled(c.w, c.h, juce::Colours::white), 240, 0.7f, std::nullopt);
    ASSERT_EQ(picture.getWidth(), 240);
    ASSERT_EQ(picture.getHeight(), 240);
    EXPECT_EQ(contentBounds(picture), c.content) << c.w << "x" << c.h;
  }
}

// After the JPEG round trip, row 20 lies above the content band starting at 60 and stays black,
// while the centre keeps the picture.
TEST(Conversion, EncodedPictureDecodesAs240Square) {
  const juce::MemoryBlock jpeg = encodeJpeg(
      makeDevicePicture(filled(400, 200, juce::Colours::white), 240, 0.7f, std::nullopt));
  const juce::Image decoded = juce::ImageFileFormat::loadFrom(jpeg.getData(), jpeg.getSize());
  ASSERT_TRUE(decoded.isValid());
  EXPECT_EQ(decoded.getWidth(), 240);
  EXPECT_EQ(decoded.getHeight(), 240);
  EXPECT_TRUE(isBlack(decoded.getPixelAt(120, 20)));
  EXPECT_FALSE(isBlack(decoded.getPixelAt(120, 120)));
}

TEST(Conversion, OrientationTurnsAndMirrors) {
  // A 3 x 2 picture with a distinct colour per pixel.
  juce::Image src(juce::Image::ARGB, 3, 2, true);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      src.setPixelAt(x, y, juce::Colour(0xFF000000u | std::uint32_t(10 * x + 100 * y)));
  const auto colourAt = [&](int x, int y) { return src.getPixelAt(x, y); };
  // A mirror swaps left and right, and 90 degrees swaps width and height. A 90-degree turn puts
  // the source's top-left at (1, 0), and 90 degrees with a mirror puts it at (0, 0).
  const struct {
    Orientation o;
    int w, h;
    // Where the source's top-left and top-right pixels land.
    juce::Point<int> topLeft, topRight;
  } cases[] = {{{0, false}, 3, 2, {0, 0}, {2, 0}},   {{0, true}, 3, 2, {2, 0}, {0, 0}},
               {{90, false}, 2, 3, {1, 0}, {1, 2}},  {{180, false}, 3, 2, {2, 1}, {0, 1}},
               {{270, false}, 2, 3, {0, 2}, {0, 0}}, {{90, true}, 2, 3, {0, 0}, {0, 2}}};
  for (const auto &c : cases) {
    const juce::Image out = applyOrientation(src, c.o);
    ASSERT_EQ(out.getWidth(), c.w);
    ASSERT_EQ(out.getHeight(), c.h);
    EXPECT_TRUE(out.hasAlphaChannel());
    EXPECT_EQ(out.getPixelAt(c.topLeft.x, c.topLeft.y), colourAt(0, 0)) << c.o.rotationDegrees;
    EXPECT_EQ(out.getPixelAt(c.topRight.x, c.topRight.y), colourAt(2, 0)) << c.o.rotationDegrees;
  }
}

// Orientation tag 274 holding 6 is read back as a 90-degree turn without a mirror. The 4000 x 3000
// photo then stands 3000 x 4000 and fits as 180 x 240 centred at x = 30.
TEST(Conversion, OrientationSixOfA4000x3000PhotoStandsUpright) {
  test::TiffBuilder tiff(true);
  tiff.directory({{274, 3, 1, 6}});
  const auto bytes = test::withApp1(test::grayJpeg(4000, 3000), tiff.app1());
  const juce::File file = juce::File::createTempFile(".jpg");
  ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
  Orientation orientation;
  const juce::Image photo = decodePictureFile(file, "jpg", orientation);
  file.deleteFile();
  ASSERT_TRUE(photo.isValid());
  EXPECT_EQ(orientation, (Orientation{90, false}));
  const juce::Image picture = makeDevicePicture(photo, 240, 0.7f, orientation);
  EXPECT_EQ(contentBounds(picture), juce::Rectangle<int>(30, 0, 180, 240));
}

// Mean and largest difference of the colour channels of two pictures of
// the same size.
struct Difference {
  double mean = 0;
  int largest = 0;
};

// Reads b at a's coordinates, so b must be at least as large as a. The mean divides by three
// channels per pixel.
Difference differenceOf(const juce::Image &a, const juce::Image &b) {
  Difference d;
  for (int y = 0; y < a.getHeight(); ++y)
    for (int x = 0; x < a.getWidth(); ++x) {
      const juce::Colour p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
      for (const int diff :
           {p.getRed() - q.getRed(), p.getGreen() - q.getGreen(), p.getBlue() - q.getBlue()}) {
        d.mean += std::abs(diff);
        d.largest = std::max(d.largest, std::abs(diff));
      }
    }
  d.mean /= 3.0 * a.getWidth() * a.getHeight();
  return d;
}

// Sum of the brightness steps between neighbours along each row: falls when
// edges blur.
double edgeEnergy(const juce::Image &image) {
  double sum = 0;
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 1; x < image.getWidth(); ++x)
      sum += std::abs(image.getPixelAt(x, y).getBrightness() -
                      image.getPixelAt(x - 1, y).getBrightness());
  return sum;
}

// Encodes at the highest JPEG quality into a temp file and decodes it with the given fit box. The
// test below uses an empty box for the whole decode.
juce::Image decodeWithBox(const juce::Image &picture, Size fitBox) {
  juce::MemoryOutputStream out;
  juce::JPEGImageFormat jpeg;
  jpeg.setQuality(1.0f);
  jpeg.writeImageToStream(picture, out);
  const juce::File file = juce::File::createTempFile(".jpg");
  file.replaceWithData(out.getData(), out.getDataSize());
  Orientation orientation;
  juce::Image decoded = decodePictureFile(file, "jpg", orientation, fitBox);
  file.deleteFile();
  return decoded;
}

// Stripes a few output pixels wide keep their edges through the reduced
// decode as well as through the whole one.
TEST(Conversion, ReducedDecodeKeepsEdgesSharp) {
  // Black stripes 50 pixels wide every 100. At the output scale of 240 / 4000 = 0.06, each one is
  // 3 pixels wide.
  juce::Image stripes(juce::Image::RGB, 4000, 3000, false);
  {
    juce::Graphics g(stripes);
    g.fillAll(juce::Colours::white);
    g.setColour(juce::Colours::black);
    for (int x = 0; x < 4000; x += 100) g.fillRect(x, 0, 50, 3000);
  }
  const juce::Image whole = decodeWithBox(stripes, {});
  const juce::Image reduced = decodeWithBox(stripes, {240, 240});
  // The reduced decode gives 4000 / 8 = 500 pixels of width.
  ASSERT_EQ(reduced.getWidth(), 500);
  const double sharpWhole = edgeEnergy(makeDevicePicture(whole, 240, 0.7f, std::nullopt));
  const double sharpReduced = edgeEnergy(makeDevicePicture(reduced, 240, 0.7f, std::nullopt));
  // Allows the reduced decode up to 5% less edge energy than the whole one.
  EXPECT_GT(sharpReduced, 0.95 * sharpWhole);
}

// A big photo decoded at a reduced scale gives the controller the same
// picture as the whole decode: same place, same colours within a little
// resampling noise (single pixels of the grain and of the picture's last
// row or column differ more).
TEST(Conversion, ReducedDecodeGivesTheSameControllerPicture) {
  // Odd sizes, a portrait and a smaller photo; each must still decode narrower when reduced.
  const Size sizes[] = {{4000, 3000}, {1999, 1001}, {1500, 2000}, {700, 500}};
  for (const Size size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    const auto bytes = test::photoJpeg(size.width, size.height);
    const juce::File file = juce::File::createTempFile(".jpg");
    ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size()));
    Orientation orientation;
    const juce::Image whole = decodePictureFile(file, "jpg", orientation);
    const juce::Image reduced = decodePictureFile(file, "jpg", orientation, {240, 240});
    file.deleteFile();
    ASSERT_TRUE(whole.isValid() && reduced.isValid());
    EXPECT_LT(reduced.getWidth(), whole.getWidth());
    const juce::Image expected = makeDevicePicture(whole, 240, 0.7f, std::nullopt);
    const juce::Image picture = makeDevicePicture(reduced, 240, 0.7f, std::nullopt);
    ASSERT_EQ(picture.getBounds(), expected.getBounds());
    EXPECT_EQ(contentBounds(picture), contentBounds(expected));
    const Difference d = differenceOf(picture, expected);
    // The mean stays under 1.5 levels per channel, and single pixels may differ by up to 40.
    EXPECT_LT(d.mean, 1.5);
    EXPECT_LE(d.largest, 40);
  }
}

std::vector<std::uint8_t> pngOf(const juce::Image &image) {
  juce::MemoryOutputStream out;
  juce::PNGImageFormat().writeImageToStream(image, out);
  const auto *data = static_cast<const std::uint8_t *>(out.getData());
  return {data, data + out.getDataSize()};
}

juce::Image decodeBytes(const std::vector<std::uint8_t> &bytes, const char *extension) {
  const juce::File file = juce::File::createTempFile(juce::String(".") + extension);
  file.replaceWithData(bytes.data(), bytes.size());
  Orientation orientation;
  juce::Image image = decodePictureFile(file, extension, orientation);
  file.deleteFile();
  return image;
}

TEST(Decoding, PngKeepsItsColoursAndBrokenOnesAreRefused) {
  juce::Image src(juce::Image::ARGB, 3, 2, true);
  src.setPixelAt(0, 0, juce::Colour(0xFFFF0000));
  src.setPixelAt(2, 1, juce::Colour(0xFF0000FF));
  src.setPixelAt(1, 0, juce::Colour(0x00000000));
  const auto png = pngOf(src);
  for (const char *extension : {"png", "gif"}) {  // the contents decide, not the name
    const juce::Image decoded = decodeBytes(png, extension);
    ASSERT_TRUE(decoded.isValid()) << extension;
    EXPECT_EQ(decoded.getPixelAt(0, 0).getARGB(), 0xFFFF0000u);
    EXPECT_EQ(decoded.getPixelAt(2, 1).getARGB(), 0xFF0000FFu);
    EXPECT_EQ(decoded.getPixelAt(1, 0).getAlpha(), 0);
  }
  // Broken PNG files end JUCE's own loader (built on the system libpng);
  // here they are only refused.
  const auto big = pngOf(filled(64, 64, juce::Colours::orange));
  // Half a PNG, one with byte 20 of the IHDR chunk flipped, and one with the 28 bytes before its
  // last 12 zeroed.
  std::vector<std::vector<std::uint8_t>> broken = {
      std::vector<std::uint8_t>(big.begin(), big.begin() + static_cast<long>(big.size() / 2)), big,
      big};
  broken[1][20] ^= 0xFF;                                     // IHDR no longer matches its checksum
  std::fill(broken[2].end() - 40, broken[2].end() - 12, 0);  // compressed data destroyed
  for (const auto &bytes : broken) EXPECT_FALSE(decodeBytes(bytes, "png").isValid());
}

TEST(Decoding, PngClaimingMorePixelsThanItCanHoldIsRefused) {
  auto png = pngOf(filled(4, 4, juce::Colours::green));
  // IHDR: 10000 x 10000 (below the general limit), checksum made to match.
  const std::uint8_t size[] = {0x00, 0x00, 0x27, 0x10, 0x00, 0x00, 0x27, 0x10};
  std::copy(std::begin(size), std::end(size), png.begin() + 16);
  // The CRC covers the chunk type and its 13 data bytes, 17 bytes from byte 12, and is stored
  // big-endian at byte 29.
  const uLong crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i)
    png[29 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  // The few compressed bytes of a 4 x 4 file cannot hold that many pixels, and both the PNG reader
  // and the general decoder must refuse it.
  EXPECT_FALSE(readPng(png));
  EXPECT_FALSE(decodeBytes(png, "png").isValid());
}

// Unlike the device picture, the preview leaves the border transparent. (10, 10) lies above the
// content band, which runs from y = 60 to 180.
TEST(Conversion, PreviewIsTransparentAroundThePicture) {
  const juce::Image preview =
      makePreview(filled(400, 200, juce::Colours::red), 240, 240, 0.7f, std::nullopt);
  ASSERT_EQ(preview.getWidth(), 240);
  EXPECT_EQ(preview.getPixelAt(10, 10).getAlpha(), 0);
  EXPECT_EQ(preview.getPixelAt(120, 120).getARGB(), 0xFFFF0000u);
}

}  // namespace
}  // namespace luma::imagetool
