// The shipped texts fit the places the pages give them, measured in the
// pages' 12-point font (Latin-script languages; their widths vary most).
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include "platform/plist.h"
#include "tests/support/headless_display.h"

namespace luma::setup {
namespace {

constexpr float kPoints = 12.0f;
constexpr float kNoteLineHeight = 14.0f;

struct Place {
  const char *table;
  const char *key;
  float width;
  float height;  // 0: one line
};

constexpr Place kPlaces[] = {
    // Tab labels are centred on 90-pixel bodies.
    {"common", "Input", 90, 0},
    {"common", "Output", 90, 0},
    {"common", "FX", 90, 0},
    {"common", "Pref", 90, 0},
    {"common", "About", 90, 0},
    // Page notes and boxed texts.
    {"Localizable", "WARNING_OUT", 220, 80},
    {"Localizable", "WARNING_MIXER_OUT", 220, 80},
    {"Localizable", "WARNING_IN", 220, 80},
    {"Localizable", "NotInstall", 500, 70},
    {"Localizable", "4BeatCaution", 530, 42},
    // Lines of the FX page, from x 21 across the window.
    {"Localizable", "FXTabString1", 560, 0},
    {"Localizable", "FXTabString2", 560, 0},
    {"Localizable", "FXTabString2_2", 560, 0},
    // Lines of the Pref page, to its right margin at x 590: headings from
    // x 33, option texts from x 54, a pair's second text from x 252, the
    // crossfader curve's texts from x 215; a pair's first text ends before
    // the second button (171 pixels).
    {"Localizable", "4BeatButton", 557, 0},
    {"Localizable", "4BeatCheckButton", 536, 0},
    {"Localizable", "PadModeOpt", 557, 0},
    {"Localizable", "PadModeCheckBtn", 536, 0},
    {"Localizable", "PadModeCheckBtn2", 536, 0},
    {"Localizable", "SelectTimeMode", 557, 0},
    {"Localizable", "TimeElapsed", 171, 0},
    {"Localizable", "TimeRemain", 338, 0},
    {"common", "VirtualDeckMode", 557, 0},
    {"Localizable", "HotCueCntDwnBtn", 536, 0},
    {"Localizable", "CrossFaderRange", 557, 0},
    {"Localizable", "OperationCrossfader", 375, 0},
    {"Localizable", "OperationCrossfader2", 375, 0},
    {"Localizable", "RpmButtonMode", 557, 0},
    {"Localizable", "RpmInstant", 171, 0},
    {"Localizable", "RpmLongPress", 338, 0},
    {"common", "SlowSpeedStabilizer", 557, 0},
    {"Localizable", "SlowSpeedStabilizerOn", 536, 0},
    {"common", "DJLogoMode", 557, 0},
};

class TextFit : public ::testing::Test {
 protected:
  static bool noDisplay() {
    luma::test::useAbsentDisplay();
    return true;
  }
  bool display_ = noDisplay();
  juce::ScopedJuceInitialiser_GUI juce;
};

int linesWhenWrapped(const juce::String &text, float width) {
  juce::AttributedString attributed(text);
  attributed.setFont(juce::Font(kPoints));
  juce::TextLayout layout;
  layout.createLayout(attributed, width);
  return layout.getNumLines();
}

TEST_F(TextFit, LatinTextsFitTheirPlaces) {
  // The measure itself works: a long text does not fit one tab.
  ASSERT_GT(linesWhenWrapped(juce::String::repeatedString("Wide ", 20), 90), 5);
  for (const char *language : {"English", "German", "French"}) {
    for (const Place &place : kPlaces) {
      const auto text =
          platform::readPlistDictionary(std::string(LUMA_SETUP_BUILD_RESOURCES) + "/" + language +
                                        ".lproj/" + place.table + ".strings")
              .getString(place.key);
      ASSERT_TRUE(text.has_value()) << language << " " << place.key;
      const juce::String shown = juce::String::fromUTF8(text->c_str());
      const int maxLines = place.height == 0 ? 1 : static_cast<int>(place.height / kNoteLineHeight);
      EXPECT_LE(linesWhenWrapped(shown, place.width), maxLines) << language << " " << place.key;
    }
  }
}

}  // namespace
}  // namespace luma::setup
