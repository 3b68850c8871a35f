// The selection frame's pulse: one second of opacities that repeats, and a
// timer that runs only while the frame is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Setup/views/frame_view.h"
#include "tests/Setup/views/view_fakes.h"

namespace luma::setup {
namespace {

class FrameViewTest : public testing::Test {
 protected:
  std::vector<std::string> calls;
  test::RecordingOwner owner{calls};
  test::FakePictures pictures;
  test::FakeTexts texts;
  FrameView frame{owner, pictures, texts};
};

TEST_F(FrameViewTest, OpacityHoldsThenFadesToHalfAndBackEverySecond) {
  const std::vector<float> oneSecond = {1.0f, 1.0f,  0.88f, 0.75f, 0.63f,
                                        0.5f, 0.63f, 0.75f, 0.88f, 1.0f};
  EXPECT_FLOAT_EQ(frame.opacity(), 1.0f);
  for (int second = 0; second < 2; ++second)
    for (std::size_t tick = 0; tick < oneSecond.size(); ++tick) {
      frame.advancePulse();
      EXPECT_FLOAT_EQ(frame.opacity(), oneSecond[tick]) << "second " << second << " tick " << tick;
    }
}

TEST_F(FrameViewTest, TimerRunsOnlyWhileShown) {
  EXPECT_FALSE(frame.isPulsing()) << "created hidden";
  frame.setVisible(true);
  EXPECT_TRUE(frame.isPulsing());
  frame.setVisible(false);
  EXPECT_FALSE(frame.isPulsing());
  frame.setVisible(true);
  EXPECT_TRUE(frame.isPulsing());
}

TEST_F(FrameViewTest, PictureIsDrawnAtTheBottomLeftWithThePulseOpacity) {
  juce::Image red(juce::Image::ARGB, 4, 4, true);
  red.clear(red.getBounds(), juce::Colours::red);
  frame.setImage(red);
  frame.setSize(10, 10);
  for (int tick = 0; tick < 6; ++tick) frame.advancePulse();  // opacity 0.5
  const auto image = test::render(frame);
  EXPECT_NEAR(image.getPixelAt(1, 8).getFloatAlpha(), 0.5f, 0.01f);
  EXPECT_EQ(image.getPixelAt(1, 1).getAlpha(), 0) << "nothing above the picture";
}

// A picture larger than its visible patch: a pulse step repaints that
// patch's box, so the patch must be drawn there and nothing outside it.
TEST_F(FrameViewTest, PulseRepaintsOnlyTheBoxAroundTheVisiblePixels) {
  juce::Image picture(juce::Image::ARGB, 20, 10, true);
  picture.setPixelAt(3, 2, juce::Colours::red);
  picture.setPixelAt(6, 4, juce::Colours::red.withAlpha(0.1f));
  frame.setSize(30, 16);
  frame.setImage(picture);
  // The picture's bottom left at the view's: its top is at row 16 - 10.
  EXPECT_EQ(frame.pulseArea(), juce::Rectangle<int>(3, 8, 4, 3));
  frame.setSize(30, 20);
  EXPECT_EQ(frame.pulseArea(), juce::Rectangle<int>(3, 12, 4, 3)) << "follows a new height";
  const auto image = test::render(frame);
  EXPECT_EQ(image.getPixelAt(3, 12), juce::Colour(juce::Colours::red));
  EXPECT_GT(image.getPixelAt(6, 14).getAlpha(), 0);
  EXPECT_EQ(image.getPixelAt(4, 12).getAlpha(), 0);

  frame.setImage(juce::Image(juce::Image::ARGB, 20, 10, true));
  EXPECT_TRUE(frame.pulseArea().isEmpty()) << "a clear picture";
  frame.setImage({});
  EXPECT_TRUE(frame.pulseArea().isEmpty()) << "no picture";
}

}  // namespace
}  // namespace luma::setup
