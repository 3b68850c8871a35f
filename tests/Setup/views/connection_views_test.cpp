// The connection view's words and the flashing icon's blink.
#include <gtest/gtest.h>

#include "Setup/views/connect_view.h"
#include "Setup/views/flash_icon.h"
#include "tests/Setup/views/frame_view_fakes.h"

namespace luma::setup {
namespace {

using testing::ColourPictures;
using testing::FakeOwner;
using testing::RecordingTexts;

// Whether any pixel is mostly of that hue: red or blue.
bool hasInk(const juce::Image &image, bool blue) {
  for (int y = 0; y < image.getHeight(); ++y)
    for (int x = 0; x < image.getWidth(); ++x) {
      const juce::Colour c = image.getPixelAt(x, y);
      const int strong = blue ? c.getBlue() : c.getRed();
      const int other = blue ? c.getRed() : c.getBlue();
      // A pixel counts when it is more than half opaque, its chosen channel is above 150 and the
      // opposite channel is below 120; green is never checked, so pure red (255, 0, 0) and orange
      // (255, 165, 0) both count as red ink.
      if (c.getAlpha() > 128 && strong > 150 && other < 120) return true;
    }
  return false;
}

TEST(ConnectView, SaysConnectedInBlueOrNotConnectedInRed) {
  FakeOwner owner;
  RecordingTexts texts;
  juce::Component back;
  ConnectView view(back, texts);
  view.setOwner(owner);
  // The owner starts disconnected, so the first render must show red ink and no blue; the
  // connected render is checked only for blue ink, not for the absence of red.
  const juce::Image disconnected = testing::render(view);
  EXPECT_TRUE(hasInk(disconnected, false));
  EXPECT_FALSE(hasInk(disconnected, true));
  EXPECT_TRUE(texts.wasAsked("NotConnected"));
  owner.connected = true;
  const juce::Image connected = testing::render(view);
  EXPECT_TRUE(hasInk(connected, true));
  EXPECT_TRUE(texts.wasAsked("Connected"));
}

TEST(FlashIcon, BlinksOnlyWhileDisconnected) {
  FakeOwner owner;
  ColourPictures pictures;
  pictures.colours["p32_caution_connect"] = juce::Colours::orange;
  pictures.sizes["p32_caution_connect"] = {24, 24};
  FlashIcon icon(owner, pictures);
  // The 24 x 24 orange picture is sampled at its centre pixel (12, 12), and any alpha above zero
  // there means the icon was drawn.
  const auto drawn = [&] { return testing::render(icon).getPixelAt(12, 12).getAlpha() > 0; };
  EXPECT_FALSE(drawn());
  icon.blink();
  EXPECT_TRUE(drawn());
  icon.blink();
  EXPECT_FALSE(drawn());
  // This third blink turns the flash back on, so the blink made after connecting shows that the
  // flag is kept, not toggled off, while nothing is drawn.
  icon.blink();
  owner.connected = true;
  icon.blink();
  EXPECT_TRUE(icon.flashing());  // stays set while connected, but is not drawn
  EXPECT_FALSE(drawn());
}

}  // namespace
}  // namespace luma::setup
