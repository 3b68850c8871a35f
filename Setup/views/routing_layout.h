// Where the Input and Output pages put their rows, in the window's
// bottom-left coordinates. Each routing pop-up button stands on the top
// edge of its list, so the list opens right under the button; the pages'
// row labels and route pictures are centred on the buttons' rows.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace luma::setup::routing {

inline constexpr int kRowStep = 32;
inline constexpr int kLabelHeight = 16;
inline constexpr int kPopupX = 404;
inline constexpr int kPopupWidth = 184;
inline constexpr int kPopupHeight = 20;

// The first send channel's button has its bottom on its list's top (319);
// the rows below follow 32 pixels apart like the lists.
inline constexpr int kFirstPopupY = 319;
inline constexpr int kFirstRowY = kFirstPopupY + (kPopupHeight - kLabelHeight) / 2;

// The label line of row `row` (0 = deck 1, USB 1, CH 1).
inline constexpr int rowY(int row) {
  return kFirstRowY - kRowStep * row;
}
inline constexpr int rowCentreY(int row) {
  return rowY(row) + kLabelHeight / 2;
}

inline constexpr int kInputRows = 7;
inline constexpr int kOutputRows = 5;

// The column headings above the first row, and the output level's heading
// above its button.
inline constexpr int kHeadingY = rowY(0) + 29;
inline constexpr int kOutputLevelPopupY = 131;
inline constexpr int kOutputLevelHeadingY = kOutputLevelPopupY + kPopupHeight + 9;

// Notes hang from this far below a page's last row.
inline constexpr int kNoteGap = 17;

// The button of routing pop-up `channel` (0-5; the MIDI channel's, 6, is
// never shown), bottom-left; empty for the other pages' pop-ups.
juce::Rectangle<int> popupFrame(int channel);

}  // namespace luma::setup::routing
