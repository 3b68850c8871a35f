// Line breaks for the pages' wrapped texts. The text layout breaks lines
// at spaces only, so a Japanese text (which has none) runs on as one word:
// a short Latin word before it stands alone on its line, a long run
// overflows. This breaks between words and between any two Japanese
// characters, never before closing punctuation, and gives the text back
// with its lines joined by '\n'.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace luma::setup {

juce::String wrapText(const juce::String &text, const juce::Font &font, float width);

}  // namespace luma::setup
