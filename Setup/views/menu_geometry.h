// Where a pop-up's list window goes and where its entries lie, in the
// window's bottom-left coordinates (y grows upwards) relative to the main
// window's origin.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace luma::setup {

inline constexpr int kListRowHeight = 18;

// The list window of pop-up `mode` with `entryCount` entries.
juce::Rectangle<int> listFrame(int mode, int entryCount);

// Bottom of entry `entry`'s band inside a list of `entryCount` entries.
inline constexpr int listRowBottom(int entry, int entryCount) {
  return kListRowHeight * (entryCount - 1 - entry) + 26;
}

// The entry whose band holds `point` (bottom-left coordinates inside a list
// `listWidth` wide), or -1.
int listEntryAt(juce::Point<int> point, int listWidth, int entryCount);

}  // namespace luma::setup
