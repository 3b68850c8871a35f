// One slider of the FX page with its texts: the name on the left and the
// value (with its unit) on the right above the slider, the end labels on
// both sides of it, tick marks below it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <optional>
#include <string>

#include "Setup/pages/effect_views.h"
#include "Setup/views/slider_view.h"

namespace luma::setup {

class EffectSliderBlock : public juce::Component {
 public:
  EffectSliderBlock(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts,
                    EffectActions &actions, int channel, int item);

  void setRange(SliderRange range);
  void setValue(int value);
  void setEnabledState(bool enabled);
  void setLabel(SliderLabel label, const std::optional<std::string> &text, bool shown);

  SliderView &slider() { return slider_; }
  // The text a label shows now; empty when hidden.
  juce::String shownText(SliderLabel label) const;

  void paint(juce::Graphics &g) override;
  void resized() override;

  static constexpr int kHeight = 34;

 private:
  juce::Rectangle<int> sliderArea() const;

  EffectActions &actions_;
  int channel_;
  int item_;
  SliderView slider_;
  SliderRange range_;
  std::map<SliderLabel, juce::String> shown_;
};

// A value text of the catalogue on one line: texts made for two lines
// ("AUTO\nSCALE", "JAPA-\nNESE", "\n1") join their lines.
juce::String oneLineValueText(const std::string &text);

}  // namespace luma::setup
