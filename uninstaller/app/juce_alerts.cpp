/*
 * Shows the uninstaller's two alerts as JUCE's modal alert windows in the AlertLook. The look is
 * JUCE's default for as long as this object lives; each call first picks the font family from all
 * of that alert's texts, then waits for a button.
 */
#include "uninstaller/app/juce_alerts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace luma::uninstaller {

namespace {

juce::String utf8(const std::string &text) {
  // The bytes are read as UTF-8, with the length passed explicitly.
  return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

}  // namespace

JuceAlerts::JuceAlerts() {
  juce::LookAndFeel::setDefaultLookAndFeel(&look_);
}

JuceAlerts::~JuceAlerts() {
  // Cleared before look_ is destroyed, so JUCE keeps no default pointing at it.
  juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}

// Return answers the first button, Escape the second.
bool JuceAlerts::confirm(const std::string &message, const std::string &firstButton,
                         const std::string &secondButton) {
  look_.chooseFontFor(utf8(message + firstButton + secondButton));
  // The message goes in as the title and the message line stays empty.
  return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, utf8(message),
                                            {}, utf8(firstButton), utf8(secondButton), nullptr,
                                            nullptr);
}

void JuceAlerts::inform(const std::string &message, const std::string &informative,
                        const std::string &button) {
  look_.chooseFontFor(utf8(message + informative + button));
  juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::WarningIcon, utf8(message),
                                    utf8(informative), utf8(button), nullptr);
}

}  // namespace luma::uninstaller
