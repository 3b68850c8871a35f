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
// Contrast against the page (gray 226): plain and note texts above 7 : 1,
// unavailable ones 4.6 : 1 nominal (thin italic strokes rendered at the
// window's scale still keep 3 : 1) and set in italics, so they differ by
// shape as well as by shade.
inline const juce::Colour kHeading = juce::Colours::black;
inline const juce::Colour kPlainText = gray(56);
inline const juce::Colour kUnavailableText = gray(100);
inline const juce::Colour kNoteText = gray(64);
inline constexpr float kNoteLineHeight = 14.0f;
// Pop-up buttons and lists.
inline const juce::Colour kPopupFill = gray(211);
inline const juce::Colour kListBody = gray(232);
inline const juce::Colour kListOutline = gray(96);
// Connection state.
inline const juce::Colour kConnected = juce::Colour::fromRGB(0, 70, 180);
inline const juce::Colour kNotConnected = juce::Colour::fromRGB(190, 0, 0);
inline const juce::Colour kNotAnswering = juce::Colour::fromRGB(140, 70, 0);

// The "system font" of the pages, `points` high.
inline juce::Font systemFont(float points) {
  return juce::Font(points, juce::Font::plain);
}

// The font of a text that names something not available now.
inline juce::Font unavailableFont(float points) {
  return juce::Font(points, juce::Font::italic);
}

}  // namespace luma::setup::style

// Lists, the caution panel and the bank buttons.
namespace luma::setup::style {

inline const juce::Colour kListHighlight = juce::Colours::black;
inline const juce::Colour kListText = juce::Colours::black;
inline const juce::Colour kListHighlightedText = juce::Colours::white.withAlpha(0.9f);
inline const juce::Colour kListHighlightedUnavailableText = juce::Colours::darkgrey;
inline constexpr float kCautionPanelOpacity = 1.0f;
inline const juce::Colour kButtonTitle = juce::Colours::white;
inline const juce::Colour kSliderTrack = gray(150);

}  // namespace luma::setup::style

// Unavailable pop-up entries: light gray that stays readable on the pop-up
// button's face.
namespace luma::setup::style {

inline const juce::Colour kUnavailableEntryText = gray(100);

}  // namespace luma::setup::style

// The state line under the pages: light words on a dark band, a mark in
// the state's colour.
namespace luma::setup::style {

inline const juce::Colour kStateBand = gray(40);
inline const juce::Colour kStateText = gray(240);
inline const juce::Colour kStateGood = juce::Colour::fromRGB(80, 200, 120);
inline const juce::Colour kStateTrouble = juce::Colour::fromRGB(255, 180, 40);
inline const juce::Colour kStateAbsent = juce::Colour::fromRGB(255, 90, 90);

}  // namespace luma::setup::style
