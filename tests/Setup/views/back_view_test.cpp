// The background view: the upper deck labels by certify bit 2, the About
// block or "NotInstall", and clicks that close what is open.
#include <gtest/gtest.h>

#include "Setup/views/about_data.h"
#include "Setup/views/back_view.h"
#include "Setup/views/geometry.h"
#include "Setup/views/preference_layout.h"
#include "Setup/views/routing_layout.h"
#include "tests/Setup/views/frame_view_fakes.h"
#include "tests/Setup/window/recording_library.h"

namespace luma::setup {
namespace {

using routing::rowY;
using testing::ColourPictures;
using testing::FakeOwner;
using testing::RecordingTexts;

class BackViewTest : public ::testing::Test {
 protected:
  ~BackViewTest() override { testing::installNoLibrary(); }

  // The darkest pixel of a label's first line.
  static int labelInk(const juce::Image &image, int x, int y) {
    return testing::darkest(image, fromBottomLeft(x, y, 45, 16, BackView::kHeight));
  }

  FakeOwner owner_;
  ColourPictures pictures_;
  RecordingTexts texts_;
};

TEST_F(BackViewTest, UpperDeckLabelsAreLightGrayUnlessCertifyBitTwoIsSet) {
  BackView back(pictures_, texts_, "LUMA-K90");
  back.setOwner(owner_);
  back.setTab(0);
  back.setCertify(0b011);
  const juce::Image unavailable = testing::render(back);
  back.setCertify(0b100);
  const juce::Image available = testing::render(back);

  // Unavailable: the light gray (still 3 : 1 on the page), plainly lighter
  // than the plain texts.
  EXPECT_GE(labelInk(unavailable, 12, rowY(5)), 95);  // DECK 6
  EXPECT_GE(labelInk(unavailable, 12, rowY(6)), 95);  // DECK 7
  EXPECT_LT(labelInk(available, 12, rowY(5)), 80);
  EXPECT_LT(labelInk(unavailable, 12, rowY(4)), 80);  // DECK 5 always plain

  back.setTab(1);
  back.setCertify(0);
  const juce::Image output = testing::render(back);
  EXPECT_GE(labelInk(output, 12, rowY(3)), 95);                    // DECK 4_OUT on the left
  EXPECT_LT(labelInk(output, routing::kPopupX + 3, rowY(3)), 80);  // and on the right, plain
}

// The routing pages' notes hang below the pages' last rows with a clear
// gap, however many lines they wrap to.
TEST_F(BackViewTest, RoutingNotesKeepClearOfTheLastRow) {
  struct Case {
    int page;
    const char *key;
    int lastRow;
  };
  const Case cases[] = {{0, "WARNING_OUT", 6}, {0, "WARNING_MIXER_OUT", 6}, {1, "WARNING_IN", 4}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    BackView back(pictures_, texts_, "LUMA-K90");
    back.setOwner(owner_);
    back.setTab(c.page);
    texts_.texts = {{"WARNING_OUT", ""}, {"WARNING_MIXER_OUT", ""}, {"WARNING_IN", ""}};
    const juce::Image without = testing::render(back);
    texts_.texts[c.key] =
        "A note long enough to wrap onto three or four lines of the page's narrow note box.";
    const juce::Image with = testing::render(back);
    int top = BackView::kHeight;
    for (int y = 0; y < with.getHeight(); ++y)
      for (int x = 0; x < with.getWidth(); ++x)
        if (with.getPixelAt(x, y) != without.getPixelAt(x, y)) top = std::min(top, y);
    ASSERT_LT(top, BackView::kHeight) << "the note was not drawn";
    const int lastRowBottom = BackView::kHeight - rowY(c.lastRow);  // top-left
    EXPECT_GE(top, lastRowBottom + 8);
  }
}

TEST_F(BackViewTest, ALabelMovesUpWhenTheOptionalLineAboveHasNoText) {
  BackView back(pictures_, texts_, "LUMA-K90");
  back.setOwner(owner_);
  back.setTab(3);
  // Where the "PadModeOpt" heading stands when the 4-beat option has one
  // line only: 15 pixels above its place below a second line.
  const auto raisedHeading = fromBottomLeft(33, 566, 60, 12, BackView::kHeight);
  const juce::Image oneLine = testing::render(back);
  texts_.texts["4BeatCheckButton2"] = "second line";
  const juce::Image twoLines = testing::render(back);
  EXPECT_LT(testing::darkest(oneLine, raisedHeading), 100);
  EXPECT_GT(testing::darkest(twoLines, raisedHeading), 200);
  // The page's controls move by the same rule: the PAD box's row rises a
  // line with the one-line option and stays with the second line.
  EXPECT_EQ(prefs::flowShift(texts_, prefs::kPadBoxY), 0);
  texts_.texts.erase("4BeatCheckButton2");
  EXPECT_EQ(prefs::flowShift(texts_, prefs::kPadBoxY), prefs::kSecondLineStep);
  EXPECT_EQ(prefs::flowShift(texts_, prefs::kFourBeatBoxY), 0);
}

TEST_F(BackViewTest, ThePageAreaIsLightGrayBelowABlackBand) {
  BackView back(pictures_, texts_, "LUMA-K90");
  const juce::Image image = testing::render(back);
  EXPECT_EQ(image.getPixelAt(5, 70).getARGB(), juce::Colours::black.getARGB());
  EXPECT_EQ(image.getPixelAt(5, 80).getARGB(), juce::Colour::greyLevel(226 / 255.0f).getARGB());
}

TEST_F(BackViewTest, AboutShowsNotInstallWithoutTheLibrary) {
  testing::installNoLibrary();
  owner_.libraryLoaded = false;
  BackView back(pictures_, texts_, "LUMA-K90");
  back.setOwner(owner_);
  back.setTab(4);
  testing::render(back);
  EXPECT_TRUE(texts_.wasAsked("NotInstall"));
  EXPECT_FALSE(texts_.wasAsked("Package"));
}

TEST_F(BackViewTest, AboutShowsTheVersionsAndNotSetWithoutAController) {
  auto &library = testing::installRecordingLibrary();
  library.texts["VLT_GetPkgVersionText"] = "1.2.3.4";
  library.texts["VLT_GetUtilityVersionText"] = "1.0.0";
  library.texts["VLT_GetLibraryVersionText"] = "1.0.0";
  BackView back(pictures_, texts_, "LUMA-K90");
  back.setOwner(owner_);
  back.setTab(4);
  testing::render(back);
  for (const char *key : {"Package", "Utility", "Framework", "Firm", "Version", "Not Set"})
    EXPECT_TRUE(texts_.wasAsked(key)) << key;
  EXPECT_FALSE(texts_.wasAsked("NotInstall"));
}

TEST_F(BackViewTest, AboutShowsNotInstallWhenTheLibraryHasNoPackageVersion) {
  auto &library = testing::installRecordingLibrary();
  library.texts["VLT_GetLibraryVersionText"] = "1.0.0";
  library.answer("VLT_GetPkgVersionText", {VLT_RESULT_INVALID_ARGUMENT});
  BackView back(pictures_, texts_, "LUMA-K90");
  back.setOwner(owner_);
  back.setTab(4);
  testing::render(back);
  EXPECT_TRUE(texts_.wasAsked("NotInstall"));
}

TEST_F(BackViewTest, AClickClosesTheListAndTheCaution) {
  BackView back(pictures_, texts_, "LUMA-K90");
  back.setOwner(owner_);
  back.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, 10.0f},
                                  {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &back, &back,
                                  juce::Time::getCurrentTime(), {10.0f, 10.0f},
                                  juce::Time::getCurrentTime(), 1, false));
  EXPECT_EQ(owner_.calls, (std::vector<std::string>{"setPulldownMenu -1", "closeCaution"}));
}

TEST(AboutData, VersionAndFirmwareTexts) {
  EXPECT_EQ(packageVersionShown("1.2.3.4", false), "1.2.3");
  EXPECT_EQ(packageVersionShown("1.2.3.4.5", false), "1.2.3");
  EXPECT_EQ(packageVersionShown("1.2.3.4", true), "1.2.3.4");
  EXPECT_EQ(packageVersionShown("1.2.3", false), "1.2.3");
  EXPECT_EQ(firmwareText(0x0102), "1.02");
  EXPECT_EQ(firmwareText(0x1A05), "1a.05");
  EXPECT_EQ(firmwareText(0x12345), "23.45");  // only the two low bytes
  EXPECT_EQ(firmwareText(0), std::nullopt);
  EXPECT_FALSE(versionBlockAvailable(false, {"1", "1", "1"}));
  EXPECT_FALSE(versionBlockAvailable(true, {"1", "1", std::nullopt}));
  EXPECT_TRUE(versionBlockAvailable(true, {"1", std::nullopt, "1"}));
}

}  // namespace
}  // namespace luma::setup
