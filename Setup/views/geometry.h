// The window's geometry is given with the origin at the bottom left and y
// growing upwards. The numbers stay as given; this is the one place that
// turns them into JUCE's top-left coordinates.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace luma::setup {

// A rectangle (x, y, w, h) measured from the bottom left of a parent
// `parentHeight` high, as a JUCE rectangle measured from its top left.
inline juce::Rectangle<int> fromBottomLeft(int x, int y, int w, int h, int parentHeight) {
  return {x, parentHeight - y - h, w, h};
}

inline juce::Rectangle<float> fromBottomLeft(float x, float y, float w, float h,
                                             float parentHeight) {
  return {x, parentHeight - y - h, w, h};
}

}  // namespace luma::setup
