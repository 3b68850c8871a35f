// The colours and fonts the utility's views share.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace luma::setup::style {

inline juce::Colour gray(int level) {
  return juce::Colour::greyLevel(level / 255.0f);
}

// Page background below the tab strip, and the frame of the window.
inline const juce::Colour kPageBackground = gray(226);
inline const juce::Colour kWindowFrame = juce::Colours::black;
// Text styles of the pages.
inline const juce::Colour kHeadingOnRoutingPages = gray(72);
inline const juce::Colour kHeading = juce::Colours::black;
inline const juce::Colour kPlainText = juce::Colours::grey;
inline const juce::Colour kUnavailableText = juce::Colours::lightgrey;
inline const juce::Colour kNoteText = gray(128);
inline constexpr float kNoteLineHeight = 14.0f;
// Pop-up buttons and lists.
inline const juce::Colour kPopupFill = gray(211);
inline const juce::Colour kListBody = gray(232);
inline const juce::Colour kListOutline = gray(96);
// Connection state.
inline const juce::Colour kConnected = juce::Colour::fromRGB(40, 112, 255);
inline const juce::Colour kNotConnected = juce::Colours::red;

// The "system font" of the pages, `points` high.
inline juce::Font systemFont(float points) {
  return juce::Font(points, juce::Font::plain);
}

}  // namespace luma::setup::style

// Lists, the caution panel and the bank buttons.
namespace luma::setup::style {

inline const juce::Colour kListHighlight = juce::Colours::black;
inline const juce::Colour kListText = juce::Colours::black;
inline const juce::Colour kListHighlightedText = juce::Colours::white.withAlpha(0.9f);
inline const juce::Colour kListHighlightedUnavailableText = juce::Colours::darkgrey;
inline constexpr float kCautionPanelOpacity = 0.95f;
inline const juce::Colour kButtonTitle = juce::Colours::white;
inline const juce::Colour kSliderTrack = gray(150);

}  // namespace luma::setup::style

// Unavailable pop-up entries: light gray that stays readable on the pop-up
// button's face.
namespace luma::setup::style {

inline const juce::Colour kUnavailableEntryText = gray(170);

}  // namespace luma::setup::style
