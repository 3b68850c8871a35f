/*
 * Pairs one SliderView with the texts drawn around it. The page sets the range, value, enabled
 * state and labels, and only a user move calls effectSliderMoved with this block's channel and
 * item. Labels live in a map only while they have text, and paint() reads them back through
 * shownText(). The tick marks come from the stored range and line up with the track in
 * sliderArea(), the same rectangle resized() gives the slider.
 */
#include "Setup/window/effect_slider_block.h"

#include "Setup/views/style.h"

namespace luma::setup {

namespace {

constexpr int kTextLineHeight = 14;
constexpr int kEndLabelWidth = 28;
constexpr int kTickHeight = 3;
constexpr int kMostTicksDrawn = 16;
const juce::Colour kNameColour = style::gray(72);
const juce::Colour kEndLabelColour = style::gray(72);

}  // namespace

juce::String oneLineValueText(const std::string &text) {
  // Trimming comes first, so "\n1" becomes "1" before any joining happens.
  juce::String joined = juce::String::fromUTF8(text.c_str()).trim();
  // A hyphen at a line break joins the two halves, so "JAPA-\nNESE" becomes "JAPANESE"; any other
  // break becomes a space, so "AUTO\nSCALE" becomes "AUTO SCALE".
  joined = joined.replace("-\n", "");
  return joined.replace("\n", " ");
}

EffectSliderBlock::EffectSliderBlock(ViewOwner &owner, const PictureSource &pictures,
                                     const TextSource &texts, EffectActions &actions, int channel,
                                     int item)
    : actions_(actions), channel_(channel), item_(item), slider_(owner, pictures, texts) {
  setOpaque(false);
  addAndMakeVisible(slider_);
  // The slider keeps this placeholder range until the page calls setRange().
  slider_.setRange(0, 1, 1);
  // setValue() sends no notification, so only the user's moves reach the page.
  slider_.onValueChange = [this] {
    actions_.effectSliderMoved(channel_, item_, static_cast<int>(slider_.getValue()));
  };
}

void EffectSliderBlock::setRange(SliderRange range) {
  range_ = range;
  // An empty or reversed range is widened by one, so minimum 5 with maximum 5 becomes 5..6.
  const int maximum = range.maximum > range.minimum ? range.maximum : range.minimum + 1;
  double interval = 1.0;
  // In tick-only mode the slider steps between ticks: 0..100 with 5 ticks gives steps of 25. The
  // step is never less than 1, so 0..3 with 8 ticks steps by 1.
  if (range.ticksOnly && range.ticks > 1)
    interval = std::max(1.0, (maximum - range.minimum) / double(range.ticks - 1));
  slider_.setRange(range.minimum, maximum, interval);
  repaint();
}

void EffectSliderBlock::setValue(int value) {
  slider_.setValue(value, juce::dontSendNotification);
}

void EffectSliderBlock::setEnabledState(bool enabled) {
  slider_.setEnabled(enabled);
  repaint();
}

// The effect pop-ups refresh the labels whenever they draw: only a change
// redraws the block.
void EffectSliderBlock::setLabel(SliderLabel label, const std::optional<std::string> &text,
                                 bool shown) {
  juce::String now;
  // A hidden or missing text becomes empty, and an empty text removes the label from the map.
  if (shown && text)
    now = label == SliderLabel::kValue ? oneLineValueText(*text)
                                       : juce::String::fromUTF8(text->c_str());
  if (now == shownText(label)) return;
  if (now.isEmpty())
    shown_.erase(label);
  else
    shown_[label] = now;
  repaint();
}

juce::String EffectSliderBlock::shownText(SliderLabel label) const {
  const auto found = shown_.find(label);
  return found == shown_.end() ? juce::String() : found->second;
}

juce::Rectangle<int> EffectSliderBlock::sliderArea() const {
  return getLocalBounds().withTrimmedTop(kTextLineHeight).reduced(kEndLabelWidth, 0);
}

void EffectSliderBlock::resized() {
  slider_.setBounds(sliderArea());
}

void EffectSliderBlock::paint(juce::Graphics &g) {
  // A slider the effect does not use: its texts in the unavailable style.
  const bool enabled = slider_.isEnabled();
  const float alpha = enabled ? 1.0f : 0.45f;
  const auto textColour = [enabled](juce::Colour colour) {
    return enabled ? colour : style::kUnavailableText;
  };
  const auto font = [enabled](float points) {
    return enabled ? style::systemFont(points) : style::unavailableFont(points);
  };
  const auto top = getLocalBounds().removeFromTop(kTextLineHeight);
  g.setFont(font(11.0f));
  g.setColour(textColour(kNameColour));
  g.drawText(shownText(SliderLabel::kName), top, juce::Justification::centredLeft, true);

  juce::String value = shownText(SliderLabel::kValue);
  // The unit is added only when there is a value to follow.
  if (value.isNotEmpty() && shownText(SliderLabel::kUnit).isNotEmpty())
    value << " " << shownText(SliderLabel::kUnit);
  g.setFont(font(12.0f).boldened());
  g.setColour(textColour(juce::Colours::black));
  g.drawText(value, top, juce::Justification::centredRight, true);

  const auto line = getLocalBounds().withTrimmedTop(kTextLineHeight);
  g.setFont(font(10.0f));
  g.setColour(textColour(kEndLabelColour));
  g.drawText(shownText(SliderLabel::kMinimum), line.withWidth(kEndLabelWidth - 2),
             juce::Justification::centredLeft, true);
  g.drawText(shownText(SliderLabel::kMaximum),
             line.withTrimmedLeft(line.getWidth() - kEndLabelWidth + 2),
             juce::Justification::centredRight, true);

  // Tick marks under the track, where the knob's centre stops.
  if (range_.ticks < 2 || range_.ticks > kMostTicksDrawn) return;
  const auto area = sliderArea();
  const int knob = 14;
  // Assuming a 14-pixel knob, the ticks span the positions of the knob's centre. For a track at x
  // 28 that is 86 wide, 3 ticks fall at 35, 71 and 107.
  const float left = area.getX() + knob / 2.0f;
  const float span = static_cast<float>(area.getWidth() - knob);
  g.setColour(style::kSliderTrack.withMultipliedAlpha(alpha));
  for (int tick = 0; tick < range_.ticks; ++tick) {
    const float x = left + span * static_cast<float>(tick) / static_cast<float>(range_.ticks - 1);
    g.fillRect(juce::Rectangle<float>(x - 0.5f, static_cast<float>(area.getBottom() - kTickHeight),
                                      1.0f, static_cast<float>(kTickHeight)));
  }
}

}  // namespace luma::setup
