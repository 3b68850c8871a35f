// Pop-up buttons: the control tone drawn unavailable until the controller is
// certified, the effect labels refreshed before drawing, and a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Setup/views/pulldown_view.h"
#include "tests/Setup/views/view_fakes.h"

namespace luma::setup {
namespace {

using Calls = std::vector<std::string>;

class PulldownViewTest : public testing::Test {
 protected:
  PulldownViewTest() {
    for (int popup = 0; popup <= 15; ++popup) entries.setCount(popup, 8);
    view.setSize(160, 20);
  }

  // The darkest level of any colour channel over the text area.
  int darkestTextLevel() {
    const auto image = test::render(view);
    int darkest = 255;
    for (int y = 2; y < view.getHeight() - 2; ++y)
      for (int x = 3; x < 120; ++x) {
        const auto c = image.getPixelAt(x, y);
        darkest = std::min({darkest, int(c.getRed()), int(c.getGreen()), int(c.getBlue())});
      }
    return darkest;
  }

  Calls calls;  // the owner's calls and the entry lookups, in order
  test::RecordingOwner owner{calls};
  test::FakePictures pictures;
  test::FakeTexts texts;
  test::FakeEntries entries{calls};
  PulldownView view{owner, pictures, texts, entries};
};

TEST_F(PulldownViewTest, ControlToneIsLightGrayUntilCertifyBitZeroIsSet) {
  view.setChannel(0, 0);
  view.setCertify(0b100);
  // Gray 100 on the button's gray 211: lighter than black, still 3 : 1.
  EXPECT_GE(darkestTextLevel(), 95) << "light gray text";
  view.setCertify(0b101);
  EXPECT_LE(darkestTextLevel(), 80) << "black text";
}

TEST_F(PulldownViewTest, OtherEntriesAndChannelsAreBlackWithoutCertification) {
  view.setCertify(0);
  for (const auto &[channel, index] : {std::pair{0, 1}, {2, 0}, {5, 0}}) {
    view.setChannel(channel, index);
    EXPECT_LE(darkestTextLevel(), 80) << "channel " << channel << " entry " << index;
  }
}

TEST_F(PulldownViewTest, EffectPopupsRefreshTheirLabelsBeforeDrawing) {
  for (int channel : {7, 8, 9, 14, 15}) {
    view.setChannel(channel, 3);
    calls.clear();
    test::render(view);
    const auto ch = std::to_string(channel);
    const Calls labelsThenText = {"setParamLabel(3," + ch + ")", "setMaxMinLabel(3," + ch + ")",
                                  "setValueLabel(3," + ch + ")", "text(" + ch + ",3)"};
    const bool effect = channel >= 8 && channel <= 14;
    EXPECT_EQ(calls, effect ? labelsThenText : Calls{"text(" + ch + ",3)"}) << "channel " << ch;
  }
}

TEST_F(PulldownViewTest, ClickOpensItsListAndClosesTheCaution) {
  view.setChannel(5, 1);
  view.pressed();
  EXPECT_EQ(calls, (Calls{"setPulldownMenu(5)", "closeCaution()"}));
}

}  // namespace
}  // namespace luma::setup
