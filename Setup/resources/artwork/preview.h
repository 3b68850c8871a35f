// Pictures for looking at the artwork as a whole: every picture on one
// sheet, and pieces put together the way the views put them together.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include "Setup/resources/artwork/picture_catalogue.h"

namespace luma::setup::artwork {

juce::Image contactSheet(const Catalogue &catalogue);
juce::Image composedViews();

}  // namespace luma::setup::artwork
