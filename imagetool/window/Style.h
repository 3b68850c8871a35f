// The look the tool's windows share: colours and how labels and buttons are
// styled.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace luma::imagetool::style {

inline const juce::Colour kBackground(0xFF323232);
inline const juce::Colour kButtonColour(0xFFE1E1E1);
// The frame of the picture area and of the delete question, and the logo.
inline const juce::Colour kAccent(0xFF85A5DC);

inline void label(juce::Label &label, const juce::String &text, float height,
                  juce::Justification justification) {
  label.setText(text, juce::dontSendNotification);
  label.setFont(juce::Font(height, juce::Font::plain));
  label.setJustificationType(justification);
  label.setEditable(false, false, false);
  label.setColour(juce::TextEditor::textColourId, juce::Colours::black);
  label.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
}

inline void button(juce::TextButton &button, const juce::String &text, bool onColour) {
  button.setButtonText(text);
  button.setColour(juce::TextButton::buttonColourId, kButtonColour);
  button.setColour(juce::TextButton::textColourOffId, juce::Colours::black);
  if (onColour) button.setColour(juce::TextButton::textColourOnId, juce::Colours::black);
}

}  // namespace luma::imagetool::style
