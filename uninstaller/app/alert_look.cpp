/*
 * Draws the uninstaller's alert box itself, with a background, a one-pixel outline and, for alerts
 * with an icon, a filled round mark holding "!" or "?", and sends every font JUCE asks for through
 * one chosen family. chooseFontFor sets that family from the alert's texts and has to run before
 * the alert is built, since the title, message, window and button fonts are all read through
 * inFamily and keep whatever family the last call chose.
 */
#include "uninstaller/app/alert_look.h"

#include "common/language/japanese_font.h"

namespace luma::uninstaller {

namespace {

// The alert window keeps 80 pixels left of the text for its mark.
constexpr int kMarkSpace = 80;
constexpr float kMarkSize = 48.0f;
constexpr float kMarkInset = 22.0f;
const juce::Colour kQuestionColour(0xFF2E8FA6);
const juce::Colour kWarningColour(0xFFD9822B);

void drawMark(juce::Graphics &g, juce::Rectangle<float> area, bool warning) {
  g.setColour(warning ? kWarningColour : kQuestionColour);
  g.fillEllipse(area);
  g.setColour(juce::Colours::white);
  // The glyph is 0.68 of the mark's height: 32.64 points for the 48-pixel mark.
  g.setFont(juce::Font(area.getHeight() * 0.68f, juce::Font::bold));
  g.drawText(warning ? "!" : "?", area, juce::Justification::centred, false);
}

}  // namespace

void AlertLook::chooseFontFor(const juce::String &texts) {
  // Replaced on every call, so an alert whose texts need no Japanese font goes back to JUCE's
  // default.
  family_ = common::needsJapaneseFont(texts) ? common::installedJapaneseFamily() : juce::String();
}

juce::Font AlertLook::inFamily(juce::Font font) const {
  if (family_.isNotEmpty()) font.setTypefaceName(family_);
  return font;
}

juce::Font AlertLook::getAlertWindowTitleFont() {
  return inFamily(LookAndFeel_V4::getAlertWindowTitleFont());
}

juce::Font AlertLook::getAlertWindowMessageFont() {
  return inFamily(LookAndFeel_V4::getAlertWindowMessageFont());
}

juce::Font AlertLook::getAlertWindowFont() {
  return inFamily(LookAndFeel_V4::getAlertWindowFont());
}

juce::Font AlertLook::getTextButtonFont(juce::TextButton &button, int buttonHeight) {
  return inFamily(LookAndFeel_V4::getTextButtonFont(button, buttonHeight));
}

void AlertLook::drawAlertBox(juce::Graphics &g, juce::AlertWindow &alert,
                             const juce::Rectangle<int> &textArea, juce::TextLayout &text) {
  const auto bounds = alert.getLocalBounds().toFloat();
  g.setColour(alert.findColour(juce::AlertWindow::backgroundColourId));
  g.fillRect(bounds);
  g.setColour(alert.findColour(juce::AlertWindow::outlineColourId));
  g.drawRect(bounds, 1.0f);
  const auto type = alert.getAlertType();
  auto textBounds = textArea;
  // Any icon type but a warning, the question and info icons alike, gets the "?" mark.
  if (type != juce::MessageBoxIconType::NoIcon) {
    // With a mark, the text loses its leftmost 80 pixels so it does not run under the mark.
    textBounds.removeFromLeft(kMarkSpace);
    const juce::Rectangle<float> mark(kMarkInset, static_cast<float>(textArea.getY()) + 8.0f,
                                      kMarkSize, kMarkSize);
    drawMark(g, mark, type == juce::MessageBoxIconType::WarningIcon);
  }
  // Moved down 8 pixels, the same offset the mark takes from the text area's top.
  text.draw(g, textBounds.toFloat().translated(0.0f, 8.0f));
}

}  // namespace luma::uninstaller
