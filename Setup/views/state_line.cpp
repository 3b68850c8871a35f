/*
 * Paints the state line as a coloured mark and one line of text built from the link status. When a
 * setting did not reach the controller, its name comes first. setStatus is the only place the
 * status changes, and it refreshes both the painting and the component's title.
 */
#include "Setup/views/state_line.h"

#include "Setup/views/style.h"

namespace luma::setup {

namespace {

constexpr TextTable C = TextTable::kCommon;
constexpr int kMargin = 10;
constexpr float kMarkSize = 10.0f;

// Each "%@" of `format` in turn takes the next argument.
juce::String format(juce::String text, std::initializer_list<juce::String> arguments) {
  for (const juce::String &argument : arguments) {
    // Arguments beyond the placeholders are dropped, and placeholders beyond the arguments stay as
    // "%@".
    const int at = text.indexOf("%@");
    if (at < 0) break;
    text = text.replaceSection(at, 2, argument);
  }
  return text;
}

juce::String firmwareText(uint32_t version) {
  // Version 0x0105 reads "1.05": the bits above the low byte in hex, then the low byte as two hex
  // digits.
  return juce::String::toHexString(static_cast<int>(version >> 8)) + "." +
         juce::String::toHexString(static_cast<int>(version & 0xFF)).paddedLeft('0', 2);
}

// The mark left of the words: one colour per state, each plain on the band.
juce::Colour markColour(Link link) {
  switch (link) {
    case Link::kConnected:
    case Link::kSeveral:
      return style::kStateGood;
    case Link::kNotAnswering:
      return style::kStateTrouble;
    case Link::kNotConnected:
      break;
  }
  return style::kStateAbsent;
}

}  // namespace

StateLine::StateLine(const TextSource &texts) : texts_(texts) {
  // Opaque because paint fills the whole band, and clicks pass through to whatever lies below.
  setOpaque(true);
  setInterceptsMouseClicks(false, false);
}

void StateLine::setStatus(const LinkStatus &status) {
  if (status == status_) return;
  status_ = status;
  setTitle(text());
  repaint();
}

juce::String StateLine::stateText() const {
  switch (status_.link) {
    case Link::kConnected:
      // An empty serial number or a firmware of 0 shows a placeholder text instead.
      return format(texts_.text(C, "StateConnected"),
                    {status_.serial.empty() ? texts_.text(C, "SerialUnknown")
                                            : juce::String(status_.serial),
                     status_.firmware == 0 ? texts_.text(C, "Not Set")
                                           : firmwareText(status_.firmware)});
    case Link::kSeveral:
      return format(texts_.text(C, "StateSeveral"), {juce::String(status_.count)});
    case Link::kNotAnswering:
      return texts_.text(C, "StateNotAnswering");
    case Link::kNotConnected:
      break;
  }
  return texts_.text(C, "StateNotConnected");
}

juce::String StateLine::settingText(const SettingLabel &setting) const {
  juce::String name = texts_.text(setting.commonTable ? C : TextTable::kLocalizable, setting.key);
  // Slot 0 adds no number, and slot 3 reads as the name followed by " 3".
  if (setting.slot > 0) name << " " << setting.slot;
  return name;
}

juce::String StateLine::text() const {
  if (!status_.notSent) return stateText();
  return format(texts_.text(C, "StateNotSent"), {settingText(*status_.notSent)}) + "  " +
         stateText();
}

void StateLine::paint(juce::Graphics &g) {
  g.fillAll(style::kStateBand);
  const auto area = getLocalBounds().reduced(kMargin, 0);
  // A setting that did not reach the controller shows the trouble colour whatever the link state.
  const Link shown = status_.notSent ? Link::kNotAnswering : status_.link;
  g.setColour(markColour(shown));
  g.fillEllipse(static_cast<float>(area.getX()), (getHeight() - kMarkSize) / 2.0f, kMarkSize,
                kMarkSize);
  g.setColour(style::kStateText);
  g.setFont(style::systemFont(12.0f));
  // The text starts 8 pixels right of the mark and stays on one line, squeezed to no less than 80
  // percent width before it is cut.
  g.drawFittedText(text(), area.withTrimmedLeft(static_cast<int>(kMarkSize) + 8),
                   juce::Justification::centredLeft, 1, 0.8f);
}

}  // namespace luma::setup
