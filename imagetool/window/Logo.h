// The wordmark in the logo strip at the top of the window, drawn by code so
// that it stays sharp at any scale.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace luma::imagetool {

// The model name in the accent blue over a small caption, on transparent
// pixels, right-aligned in a width x height picture.
juce::Image drawLogo(int width, int height);

}  // namespace luma::imagetool
