// Pop-up lists: where each list goes, which entry the pointer is over, the
// arrow keys, the mouse-up rules and what the list draws.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Setup/views/menu_geometry.h"
#include "Setup/views/menu_view.h"
#include "Setup/views/routing_layout.h"
#include "Setup/views/style.h"
#include "tests/Setup/views/view_fakes.h"

namespace luma::setup {
namespace {

using test::FakeEntries;
using test::FakePictures;
using test::FakeTexts;
using test::RecordingOwner;
using Calls = std::vector<std::string>;

struct FrameCase {
  int mode, entries;
  juce::Rectangle<int> frame;  // bottom-left, relative to the window origin
};

TEST(ListGeometry, EachModeHasItsPlaceAndWidth) {
  const FrameCase cases[] = {
      {3, 8, {389, 48, 214, 175}},  {0, 8, {389, 144, 214, 175}},  {4, 8, {389, 16, 214, 175}},
      {5, 4, {389, 28, 213, 103}},  {6, 16, {180, -18, 116, 319}}, {7, 4, {17, 220, 200, 103}},
      {8, 3, {107, 552, 172, 85}},  {9, 23, {113, 114, 172, 445}}, {11, 23, {425, 114, 172, 445}},
      {12, 23, {113, 4, 172, 445}}, {14, 23, {425, 4, 172, 445}},  {15, 3, {17, 340, 149, 85}},
  };
  for (const auto &c : cases) EXPECT_EQ(listFrame(c.mode, c.entries), c.frame) << "mode " << c.mode;
}

// A routing list's top edge is its button's bottom edge, whatever its
// length, and its body spans the button's width.
TEST(ListGeometry, RoutingListsOpenRightUnderTheirButtons) {
  for (const int channel : {0, 1, 2, 4, kOutputLevelPopup})
    for (const int entries : {1, 8, 10}) {
      SCOPED_TRACE("channel " + std::to_string(channel) + ", " + std::to_string(entries));
      const auto list = listFrame(channel, entries);
      const auto button = routing::popupFrame(channel);
      EXPECT_EQ(list.getBottom(), button.getY());  // bottom-left: y + height is the top
      EXPECT_EQ(list.getX() + 15, button.getX());
      EXPECT_NEAR(list.getRight() - 15, button.getRight(), 1);
    }
}

struct HitCase {
  juce::Point<int> point;  // bottom-left inside a list 214 wide with 3 entries
  int entry;
};

TEST(ListGeometry, PointerCountsOnlyInsideTheEntryBands) {
  const HitCase cases[] = {
      {{15, 26}, 2},  {{15, 43}, 2},   {{100, 44}, 1},  {{200, 79}, 0},
      {{14, 30}, -1}, {{201, 30}, -1}, {{100, 25}, -1}, {{100, 80}, -1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(listEntryAt(c.point, 214, 3), c.entry) << c.point.toString();
}

class MenuViewTest : public testing::Test {
 protected:
  static constexpr int kWindowHeight = 760;

  MenuViewTest() {
    entries.setCount(0, 8);
    entries.setCount(3, 8);
    entries.setCount(7, 4);
  }

  MenuView &open(int mode, int current = 0, int certify = -1) {
    menu = std::make_unique<MenuView>(owner, pictures, texts, entries, mode, current, certify,
                                      kWindowHeight);
    calls.clear();
    return *menu;
  }

  // A point in the middle of an entry's band, in the list's own top-left
  // coordinates.
  juce::Point<int> over(int entry) const {
    const int fromBottom = listRowBottom(entry, menu->entryCount()) + 9;
    return {100, menu->getHeight() - 1 - fromBottom};
  }

  Calls calls, texts_log;
  RecordingOwner owner{calls};
  FakePictures pictures;
  FakeTexts texts;
  FakeEntries entries{texts_log};
  std::unique_ptr<MenuView> menu;
};

TEST_F(MenuViewTest, ListOfModeThreeWithEightEntriesSitsAtItsPlaceInTheWindow) {
  const auto &list = open(3);
  // 175 high with its bottom-left corner at (389, 48) from the window's.
  EXPECT_EQ(list.getBounds(), juce::Rectangle<int>(389, kWindowHeight - 48 - 175, 214, 175));
}

struct KeyCase {
  std::vector<int> directions;
  int highlighted;
};

TEST_F(MenuViewTest, ArrowKeysWrapAroundTheList) {
  const KeyCase cases[] = {
      {{-1}, 7},           // up from none: the last entry
      {{1}, 0},            // down from none: the first
      {{1, -1}, 7},        // up from the first: the last
      {{-1, 1}, 0},        // down from the last: the first
      {{1, 1, 1, -1}, 1},  // plain steps
  };
  for (const auto &c : cases) {
    auto &list = open(0);
    for (const int direction : c.directions) list.keyDown2(direction);
    EXPECT_EQ(list.select(), c.highlighted);
    EXPECT_EQ(list.content().select(), c.highlighted);
    EXPECT_EQ(calls.back(), "setMixerFrame(" + std::to_string(c.highlighted) + ")");
  }
}

TEST_F(MenuViewTest, ReturnChoosesTheHighlightedEntryAndLeavesClosingToTheOwner) {
  auto &list = open(7);
  list.keyDown2(0);
  EXPECT_TRUE(calls.empty()) << "nothing highlighted, nothing chosen";
  list.keyDown2(-1);
  calls.clear();
  list.keyDown2(0);
  EXPECT_EQ(calls, (Calls{"setOutput(7,3,1)", "setSliderPosition(7,3)"}));
}

TEST_F(MenuViewTest, MouseUpOnAnEntryChoosesItAndClosesTheList) {
  auto &list = open(0);
  list.pointerMoved(over(2));
  calls.clear();
  list.released();
  EXPECT_EQ(calls, (Calls{"setOutput(0,2,1)", "setSliderPosition(0,2)", "setPulldownMenu(-1)"}));
}

TEST_F(MenuViewTest, MouseUpOutsideEveryEntryChoosesNothingAndClosesTheList) {
  auto &list = open(0);
  list.pointerMoved(over(2));
  list.pointerMoved({5, 5});  // the shadow border
  EXPECT_EQ(list.select(), -1);
  calls.clear();
  list.released();
  EXPECT_EQ(calls, (Calls{"setSliderPosition(0,-1)", "setPulldownMenu(-1)"}));
}

TEST_F(MenuViewTest, PointerHighlightsEntriesAndRoutingListsMoveTheMixerFrame) {
  auto &routing = open(0);
  routing.pointerMoved(over(4));
  routing.pointerMoved(over(4));  // the same band again: nothing new
  routing.pointerMoved({5, 5});
  EXPECT_EQ(calls, (Calls{"setMixerFrame(4)", "setMixerFrame(-1)"}));

  auto &crossfader = open(7);
  crossfader.pointerMoved(over(1));
  EXPECT_EQ(crossfader.select(), 1);
  EXPECT_TRUE(calls.empty()) << "only the routing lists have mixer frames";
  crossfader.pointerLeft();
  EXPECT_EQ(crossfader.select(), -1);
}

TEST_F(MenuViewTest, PointerMovementHandsTheListsCertifyLevelToWhatItDraws) {
  auto &list = open(0, 0, /*certify=*/0);
  list.setCertify(1);
  EXPECT_EQ(list.content().certifyLevel(), 0);
  list.pointerMoved(over(3));
  EXPECT_EQ(list.content().certifyLevel(), 1);
}

TEST_F(MenuViewTest, HighlightAndCheckMarkAreDrawnInTheEntryBands) {
  pictures.add("p32_pldwn_check_normal", 10, 10, juce::Colours::blue);
  pictures.add("p32_pldwn_check_focus", 10, 10, juce::Colours::green);
  auto &list = open(7, /*current=*/2);
  // Inside the check mark's square and to its right, in band 2 and band 1.
  const auto checkPixel = [&](const juce::Image &image) {
    return image.getPixelAt(17, list.getHeight() - 1 - (listRowBottom(2, 4) + 2));
  };
  const auto bandPixel = [&](const juce::Image &image, int entry) {
    return image.getPixelAt(list.getWidth() - 20, over(entry).y);
  };

  list.pointerMoved(over(1));
  auto image = test::render(list);
  EXPECT_EQ(checkPixel(image), juce::Colours::blue);
  EXPECT_EQ(bandPixel(image, 1), juce::Colours::black);
  EXPECT_EQ(bandPixel(image, 2), style::kListBody);

  list.pointerMoved(over(2));
  image = test::render(list);
  EXPECT_EQ(checkPixel(image), juce::Colours::green);
  EXPECT_EQ(bandPixel(image, 2), juce::Colours::black);
}

}  // namespace
}  // namespace luma::setup
