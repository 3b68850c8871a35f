// Where the Pref page's texts and controls stand, from the bottom left of
// the window (y grows upwards; a row is a 16-pixel text line). The
// background draws the texts from these rows and the page's controls sit
// on the same rows, so the two always line up. Blocks run top to bottom:
// 4-beat loop, PAD mode, time display, virtual deck, crossfader, RPM
// button, slow speed stabilizer, DJ logo.
//
// The rows are those of a page whose optional second lines all have a
// text; for every one without, everything below it moves up a line
// (flowShift). The shipped tables have no second line for the 4-beat
// option, and so the crossfader block stands where its curve list opens:
// the list hangs from y 323.
#pragma once

#include "Setup/views/resources.h"

namespace luma::setup::prefs {

inline constexpr int kHeadingX = 33;
inline constexpr int kOptionX = 54;  // option texts, right of their boxes
inline constexpr int kBoxX = 31;     // check box and radio pictures
inline constexpr int kBoxSize = 18;
inline constexpr int kSecondRadioX = 252;  // text of a pair's second button
inline constexpr int kSecondLineStep = 15;
inline constexpr int kLineHeight = 16;
inline constexpr int kTextRight = 590;  // lines end at the page's right margin
// A pair's first text ends before the second button's picture.
inline constexpr int kFirstRadioTextWidth = kSecondRadioX - (kOptionX - kBoxX) - kOptionX - 4;

// 4-beat loop button: heading, check box, loop length slider, note.
inline constexpr int kFourBeatHeadingY = 700;
inline constexpr int kFourBeatBoxY = 678;
inline constexpr int kLoopSliderY = 627;
inline constexpr int kCautionY = 585;
inline constexpr int kCautionWidth = 530;
inline constexpr int kCautionHeight = 42;
// PAD mode.
inline constexpr int kPadHeadingY = 551;
inline constexpr int kPadBoxY = 529;
// Time display pair.
inline constexpr int kTimeHeadingY = 481;
inline constexpr int kTimeRowY = 459;
// Virtual deck: hot cue countdown.
inline constexpr int kDeckHeadingY = 425;
inline constexpr int kHotCueBoxY = 403;
// Crossfader: cut lag slider, then the curve pop-up with its text beside it.
inline constexpr int kCrossfaderHeadingY = 369;
inline constexpr int kCutLagSliderY = 343;
inline constexpr int kCurvePopupX = 32;  // over the list's body
inline constexpr int kCurvePopupY = 313;
inline constexpr int kCurvePopupWidth = 170;
inline constexpr int kCurvePopupHeight = 20;
inline constexpr int kCurveTextX = 215;
inline constexpr int kCurveTextY = 315;
// RPM button pair.
inline constexpr int kRpmHeadingY = 271;
inline constexpr int kRpmRowY = 249;
// Slow speed stabilizer.
inline constexpr int kSlowSpeedHeadingY = 211;
inline constexpr int kSlowSpeedBoxY = 189;
// DJ logo: the button that opens the image tool.
inline constexpr int kLogoHeadingY = 151;
inline constexpr int kLogoButtonY = 113;
inline constexpr int kLogoButtonWidth = 160;
inline constexpr int kLogoButtonHeight = 28;

// Dotted lines between the blocks, across the page.
inline constexpr int kSeparatorX = 33;
inline constexpr int kSeparatorWidth = 556;
inline constexpr int kSeparatorYs[] = {572, 505, 450, 394, 293, 238, 178};

// A slider row: end label, slider, end label, value label and unit.
inline constexpr int kSliderMinLabelX = 54;
inline constexpr int kSliderX = 86;
inline constexpr int kSliderWidth = 220;
inline constexpr int kSliderHeight = 20;
inline constexpr int kSliderMaxLabelX = 314;
inline constexpr int kEndLabelWidth = 30;
inline constexpr int kValueLabelX = 352;
inline constexpr int kValueLabelWidth = 30;
inline constexpr int kUnitLabelX = 386;
inline constexpr int kUnitLabelWidth = 80;

// The optional second lines of the page, by the row of their first line.
struct OptionalLine {
  const char *key;
  int firstLineY;
};
inline constexpr OptionalLine kOptionalLines[] = {
    {"4BeatCheckButton2", kFourBeatBoxY},
    {"PadModeCheckBtn2", kPadBoxY},
    {"OperationCrossfader2", kCurveTextY},
};

// How far a row at `y` moves up: a line for every optional second line
// above it that has no text (in either table).
inline int flowShift(const TextSource &texts, int y) {
  int shift = 0;
  for (const OptionalLine &line : kOptionalLines) {
    if (y >= line.firstLineY - kSecondLineStep) continue;
    if (!texts.find(TextTable::kLocalizable, line.key) && !texts.find(TextTable::kCommon, line.key))
      shift += kSecondLineStep;
  }
  return shift;
}

}  // namespace luma::setup::prefs
