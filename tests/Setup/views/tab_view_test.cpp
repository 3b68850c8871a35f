// The tab strip: which piece is drawn where, the hit areas with their gaps,
// and clicks without the library.
#include <gtest/gtest.h>

#include "Setup/views/tab_view.h"
#include "tests/Setup/views/frame_view_fakes.h"
#include "tests/support/case_names.h"

namespace luma::setup {
namespace {

using testing::ColourPictures;
using testing::FakeOwner;
using testing::RecordingTexts;

// Gives each of the ten tab pieces its own red level, 20 to 200 in steps of 20, so a pixel's
// colour names the piece under it. The end and side pieces are 22 × 26; the centre pieces are only
// 4 wide, so the strip must stretch them.
ColourPictures tabPieces() {
  ColourPictures pictures;
  const char *names[] = {"p32_tab_L_on",     "p32_tab_L_off",     "p32_tab_C_on",
                         "p32_tab_C_off",    "p32_tab_R_on",      "p32_tab_R_off",
                         "p32_tab_L-end_on", "p32_tab_L-end_off", "p32_tab_R-end_on",
                         "p32_tab_R-end_off"};
  int level = 20;
  for (const char *name : names) {
    // The level stays at most 200 for ten names, within the 0..255 channel range.
    pictures.colours[name] = juce::Colour::fromRGB(static_cast<uint8_t>(level), 0, 0);
    pictures.sizes[name] = {22, 26};
    level += 20;
  }
  pictures.sizes["p32_tab_C_on"] = {4, 26};
  pictures.sizes["p32_tab_C_off"] = {4, 26};
  return pictures;
}

TEST(TabView, DrawsEachPieceForTheSelectedTab) {
  FakeOwner owner;
  const ColourPictures pictures = tabPieces();
  RecordingTexts texts;
  TabView tabs(owner, pictures, texts);
  // With tab 2 selected, the pixel row at y 1 crosses the left end, tab 0's stretched centre, the
  // joins, the selected tab's on pieces and the right end at x 570.
  tabs.select(2);
  const juce::Image image = testing::render(tabs);
  const auto at = [&](int x) { return image.getPixelAt(x, 1).getARGB(); };
  const auto colour = [&](const char *name) { return pictures.colours.at(name).getARGB(); };
  EXPECT_EQ(at(10), colour("p32_tab_L-end_off"));
  EXPECT_EQ(at(60), colour("p32_tab_C_off"));   // tab 0, the strip stretched over 90
  EXPECT_EQ(at(125), colour("p32_tab_R_off"));  // between tabs 0 and 1
  EXPECT_EQ(at(237), colour("p32_tab_L_on"));   // left of the selected tab
  EXPECT_EQ(at(300), colour("p32_tab_C_on"));
  EXPECT_EQ(at(350), colour("p32_tab_R_on"));  // right of the selected tab
  EXPECT_EQ(at(460), colour("p32_tab_R_off"));
  EXPECT_EQ(at(570), colour("p32_tab_R-end_off"));
  // The first and last tab titles, Input and About, have been looked up by the time the strip is
  // drawn.
  EXPECT_TRUE(texts.wasAsked("Input"));
  EXPECT_TRUE(texts.wasAsked("About"));

  // Selecting tab 0 turns the left end and the join after tab 0 to their on pieces.
  tabs.select(0);
  const juce::Image first = testing::render(tabs);
  EXPECT_EQ(first.getPixelAt(10, 1).getARGB(), colour("p32_tab_L-end_on"));
  EXPECT_EQ(first.getPixelAt(125, 1).getARGB(), colour("p32_tab_R_on"));
}

// A click's x, the tab selected at the time, and the tab expected under the click, or none for a
// gap or outside the strip.
struct HitCase {
  int x;
  int selected;
  std::optional<int> tab;
};

class TabHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(TabHitTest, FindsTheTabUnderTheClick) {
  EXPECT_EQ(TabView::tabAt(GetParam().x, GetParam().selected), GetParam().tab);
}

// Tab 0 starts at x 16. The selected tab reaches further: with tab 0 selected x 132 still lies in
// tab 0, while with tab 1 selected tab 1 starts at 130. x 239 to 243 is a gap unless tab 1 is
// selected. The last tab ends at 565, or at 570 when selected.
INSTANTIATE_TEST_SUITE_P(Cases, TabHitTest,
                         ::testing::Values(HitCase{15, 0, std::nullopt}, HitCase{16, 0, 0},
                                           HitCase{129, 1, 0}, HitCase{130, 1, 1},
                                           HitCase{132, 0, 0},  // the selected tab is wider
                                           HitCase{238, 0, 1}, HitCase{239, 0, std::nullopt},
                                           HitCase{243, 0, std::nullopt}, HitCase{243, 1, 1},
                                           HitCase{244, 0, 2}, HitCase{565, 0, 4},
                                           HitCase{566, 0, std::nullopt}, HitCase{570, 4, 4},
                                           HitCase{571, 4, std::nullopt}),
                         luma::test::CaseNumber());

TEST(TabView, AClickChangesTheTabAndAlwaysResetsTheVersionTexts) {
  FakeOwner owner;
  ColourPictures pictures;
  RecordingTexts texts;
  TabView tabs(owner, pictures, texts);
  // Only this first click changes the tab, while each of the three clicks, the gap and the
  // already-shown tab included, resets the build number state once.
  tabs.clickAt(150);
  EXPECT_EQ(tabs.selected(), 1);
  tabs.clickAt(240);  // a gap
  tabs.clickAt(150);  // the tab already shown
  EXPECT_EQ(owner.calls,
            (std::vector<std::string>{"changeTab 1", "setBuildNumberState no",
                                      "setBuildNumberState no", "setBuildNumberState no"}));
}

TEST(TabView, ClicksDoNothingWithoutTheLibrary) {
  FakeOwner owner;
  // With libraryLoaded false a click neither changes the selection nor calls the owner.
  owner.libraryLoaded = false;
  ColourPictures pictures;
  RecordingTexts texts;
  TabView tabs(owner, pictures, texts);
  tabs.select(4);
  tabs.clickAt(30);
  EXPECT_EQ(tabs.selected(), 4);
  EXPECT_TRUE(owner.calls.empty());
}

}  // namespace
}  // namespace luma::setup
