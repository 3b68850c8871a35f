// The look of the uninstaller's alerts: JUCE's dark scheme with a round
// question or warning mark beside the text, inside the window. JUCE draws
// every text with one font, so texts in Japanese get an installed font
// that holds their characters.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace luma::uninstaller {

class AlertLook : public juce::LookAndFeel_V4 {
 public:
  // Chooses the font family for the next alert, whose texts are `texts`.
  void chooseFontFor(const juce::String &texts);

  void drawAlertBox(juce::Graphics &g, juce::AlertWindow &alert,
                    const juce::Rectangle<int> &textArea, juce::TextLayout &text) override;
  juce::Font getAlertWindowTitleFont() override;
  juce::Font getAlertWindowMessageFont() override;
  juce::Font getAlertWindowFont() override;
  juce::Font getTextButtonFont(juce::TextButton &button, int buttonHeight) override;

 private:
  juce::Font inFamily(juce::Font font) const;

  juce::String family_;  // empty: JUCE's default sans-serif
};

}  // namespace luma::uninstaller
