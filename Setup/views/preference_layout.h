// Where the Pref page's texts and controls stand, from the bottom left of
// the window (y grows upwards; a row is a 16-pixel text line). The
// background draws the texts from these rows and the page's controls sit
// on the same rows, so the two always line up. Blocks run top to bottom:
// 4-beat loop, PAD mode, time display, virtual deck, crossfader, RPM
// button, slow speed stabilizer, DJ logo. The crossfader block stands where
// its curve list opens: the list hangs from y 323.
#pragma once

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
inline constexpr int kLoopSliderY = 642;
inline constexpr int kCautionY = 600;
inline constexpr int kCautionWidth = 530;
inline constexpr int kCautionHeight = 42;
// PAD mode.
inline constexpr int kPadHeadingY = 566;
inline constexpr int kPadBoxY = 544;
// Time display pair.
inline constexpr int kTimeHeadingY = 496;
inline constexpr int kTimeRowY = 474;
// Virtual deck: hot cue countdown.
inline constexpr int kDeckHeadingY = 440;
inline constexpr int kHotCueBoxY = 418;
// Crossfader: cut lag slider, then the curve pop-up with its text beside it.
inline constexpr int kCrossfaderHeadingY = 384;
inline constexpr int kCutLagSliderY = 358;
inline constexpr int kCurvePopupX = 32;  // over the list's body
inline constexpr int kCurvePopupY = 328;
inline constexpr int kCurvePopupWidth = 170;
inline constexpr int kCurvePopupHeight = 20;
inline constexpr int kCurveTextX = 215;
inline constexpr int kCurveTextY = 330;
// RPM button pair.
inline constexpr int kRpmHeadingY = 286;
inline constexpr int kRpmRowY = 264;
// Slow speed stabilizer.
inline constexpr int kSlowSpeedHeadingY = 226;
inline constexpr int kSlowSpeedBoxY = 204;
// DJ logo: the button that opens the image tool.
inline constexpr int kLogoHeadingY = 166;
inline constexpr int kLogoButtonY = 128;
inline constexpr int kLogoButtonWidth = 160;
inline constexpr int kLogoButtonHeight = 28;

// Dotted lines between the blocks, across the page.
inline constexpr int kSeparatorX = 33;
inline constexpr int kSeparatorWidth = 556;
inline constexpr int kSeparatorYs[] = {587, 520, 465, 409, 308, 253, 193};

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

}  // namespace luma::setup::prefs
