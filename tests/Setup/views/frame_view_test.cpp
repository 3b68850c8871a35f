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

}  // namespace
}  // namespace luma::setup
