// The FX page's controls without a display: where the pop-up buttons stand
// against the lists they open, the value texts on one line, what a user's
// slider move tells the page, and the save question's answers.
#include <gtest/gtest.h>

#include "Setup/views/back_view.h"
#include "Setup/views/geometry.h"
#include "Setup/views/menu_geometry.h"
#include "Setup/window/effect_controls.h"
#include "tests/Setup/views/view_fakes.h"

namespace luma::setup {
namespace {

class RecordingActions : public EffectActions {
 public:
  std::vector<std::string> calls;
  void effectSliderMoved(int channel, int item, int value) override {
    calls.push_back("slider " + std::to_string(channel) + " " + std::to_string(item) + " " +
                    std::to_string(value));
  }
  void effectSwitchClicked(EffectSwitch which, int slot) override {
    calls.push_back(std::string(which == EffectSwitch::kQ5 ? "q5 " : "smoothing ") +
                    std::to_string(slot));
  }
  void saveQuestionAnswered(int button) override {
    calls.push_back("answer " + std::to_string(button));
  }
};

class EffectControlsTest : public ::testing::Test {
 protected:
  std::vector<std::string> log_;
  test::RecordingOwner owner_{log_};
  test::FakePictures pictures_;
  test::FakeTexts texts_;
  test::FakeEntries entries_{log_};
  RecordingActions actions_;
  EffectControls controls_{owner_, actions_, pictures_, texts_, entries_};
};

// A list opens just below its button, its body (15 pixels in) flush with
// the button's left edge and as wide; the second slot row's lists, too long
// for the space below, stay inside the window over their buttons.
TEST_F(EffectControlsTest, EachEffectListOpensAtItsButton) {
  const int entries[] = {5, 23, 23, 23, 23, 23, 23};
  for (int channel = kFilterPopup; channel <= kLastEffectPopup; ++channel) {
    const auto button = controls_.popup(channel)->getBounds();
    const auto frame = listFrame(channel, entries[channel - kFilterPopup]);
    const auto list = fromBottomLeft(frame.getX(), frame.getY(), frame.getWidth(),
                                     frame.getHeight(), BackView::kHeight);
    EXPECT_EQ(list.getX() + 15, button.getX()) << channel;
    EXPECT_EQ(list.getWidth() - 30, button.getWidth()) << channel;
    EXPECT_GE(list.getY(), 0) << channel;
    EXPECT_LE(list.getBottom(), BackView::kHeight) << channel;
    if (channel < 12)
      EXPECT_EQ(list.getY(), button.getBottom() + 1) << channel;
    else
      EXPECT_TRUE(list.contains(button)) << channel;
  }
}

TEST(OneLineValueText, JoinsTheLinesOfTwoLineTexts) {
  const std::pair<std::string, juce::String> cases[] = {{"AUTO\nSCALE", "AUTO SCALE"},
                                                        {"JAPA-\nNESE", "JAPANESE"},
                                                        {"\n1", "1"},
                                                        {"MINOR\nH", "MINOR H"},
                                                        {"1/32", "1/32"},
                                                        {"", ""}};
  for (const auto &[text, line] : cases) EXPECT_EQ(oneLineValueText(text), line) << text;
}

TEST_F(EffectControlsTest, OnlyTheUsersMovesOfASliderReachThePage) {
  EffectSliderBlock &beat = *controls_.sliderBlock(11, kBeatItem);
  controls_.setSliderRange(11, kBeatItem, {-3, 3, 7, true});
  controls_.setSliderValue(11, kBeatItem, -2);
  EXPECT_TRUE(actions_.calls.empty());
  EXPECT_EQ(beat.slider().getValue(), -2.0);
  beat.slider().setValue(2.0, juce::sendNotificationSync);
  EXPECT_EQ(actions_.calls, std::vector<std::string>{"slider 11 1 2"});
  EXPECT_EQ(controls_.sliderBlock(8, kBeatItem), nullptr);  // the filter has one slider
}

TEST_F(EffectControlsTest, LabelsShowTheirTextOnlyWhenShown) {
  controls_.setSliderLabel(9, kParameterItem, SliderLabel::kValue, "HAWAI-\nIAN", true);
  controls_.setSliderLabel(9, kParameterItem, SliderLabel::kName, "SCALE", false);
  const EffectSliderBlock &block = *controls_.sliderBlock(9, kParameterItem);
  EXPECT_EQ(block.shownText(SliderLabel::kValue), "HAWAIIAN");
  EXPECT_EQ(block.shownText(SliderLabel::kName), "");
}

TEST_F(EffectControlsTest, TheSaveQuestionAnswersWithTheButtonsPosition) {
  texts_.add(TextTable::kLocalizable, "CANCEL", "Cancel");
  controls_.openSaveQuestion({"BANK B", "BANK A", "CANCEL"});
  SaveQuestionView *question = controls_.saveQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->getBounds(), controls_.getLocalBounds());
  EXPECT_EQ(question->buttonTitle(0), "BANK B");
  EXPECT_EQ(question->buttonTitle(2), "Cancel");
  // While it is open it takes every click, the tab strip's too.
  EXPECT_TRUE(controls_.hitTest(10, 10));
  question->press(0);
  EXPECT_EQ(actions_.calls, std::vector<std::string>{"answer 0"});
  controls_.closeSaveQuestion();
  EXPECT_EQ(controls_.saveQuestion(), nullptr);
  EXPECT_FALSE(controls_.hitTest(10, 10));
}

}  // namespace
}  // namespace luma::setup
