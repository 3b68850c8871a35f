// A horizontal slider drawn as a thin track with the utility's knob picture.
// The page sets its range and reacts to its value as with any juce::Slider.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

// Where the knob goes inside a control: the picture's size, x along the free
// width by the value's share of the range, y centred; both rounded to whole
// pixels with halves away from zero.
juce::Rectangle<int> knobRectangle(juce::Rectangle<int> control, int knobWidth, int knobHeight,
                                   double value, double minimum, double maximum);

class SliderKnobLookAndFeel : public juce::LookAndFeel_V4 {
 public:
  explicit SliderKnobLookAndFeel(const juce::Image &knob) : knob_(knob) {}

  juce::Slider::SliderLayout getSliderLayout(juce::Slider &slider) override;
  void drawLinearSlider(juce::Graphics &g, int x, int y, int width, int height, float sliderPos,
                        float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                        juce::Slider &slider) override;

 private:
  juce::Image knob_;
};

class SliderView : public juce::Slider {
 public:
  SliderView(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts);
  ~SliderView() override;

  bool keyPressed(const juce::KeyPress &key) override;

 private:
  bool moveTo(double value);
  SliderKnobLookAndFeel lookAndFeel_;
};

}  // namespace luma::setup
