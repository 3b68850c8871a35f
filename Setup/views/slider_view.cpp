/*
 * Draws a horizontal slider as a rounded track with a knob picture placed by value, and adds Home,
 * End, Page Up and Page Down to JUCE's key handling. The look-and-feel reads the slider's value
 * and range at each paint, so it keeps no state of its own besides the picture.
 */
#include "Setup/views/slider_view.h"

#include <algorithm>
#include <cmath>

#include "Setup/views/style.h"

namespace luma::setup {

juce::Rectangle<int> knobRectangle(juce::Rectangle<int> control, int knobWidth, int knobHeight,
                                   double value, double minimum, double maximum) {
  const double range = maximum - minimum;
  // A zero range puts the knob at the left. With control width 101, knob 20 and half the range, 81
  // · 0.5 = 40.5 rounds to 41.
  const double share = range != 0.0 ? (value - minimum) / range : 0.0;
  // std::lround takes halves away from zero.
  const auto x = std::lround((control.getWidth() - knobWidth) * share);
  const auto y = std::lround((control.getHeight() - knobHeight) / 2.0 + control.getY());
  return {static_cast<int>(x), static_cast<int>(y), knobWidth, knobHeight};
}

juce::Slider::SliderLayout SliderKnobLookAndFeel::getSliderLayout(juce::Slider &slider) {
  // The pointer maps onto the path of the knob's centre.
  juce::Slider::SliderLayout layout;
  // Narrowing by half the knob's width on each side makes a drag map the pointer onto the knob's
  // centre rather than its edge.
  layout.sliderBounds = slider.getLocalBounds().reduced(knob_.getWidth() / 2, 0);
  return layout;
}

void SliderKnobLookAndFeel::drawLinearSlider(juce::Graphics &g, int, int, int, int, float, float,
                                             float, juce::Slider::SliderStyle,
                                             juce::Slider &slider) {
  const auto control = slider.getLocalBounds();
  // A disabled slider draws both track and knob at half opacity.
  const float alpha = slider.isEnabled() ? 1.0f : 0.5f;
  const float trackY = control.getHeight() / 2.0f - 1.5f;
  g.setColour(style::kSliderTrack.withMultipliedAlpha(alpha));
  g.fillRoundedRectangle(0.0f, trackY, static_cast<float>(control.getWidth()), 3.0f, 1.5f);
  // Without a knob picture only the track is drawn.
  if (!knob_.isValid()) return;
  const auto knob = knobRectangle(control, knob_.getWidth(), knob_.getHeight(), slider.getValue(),
                                  slider.getMinimum(), slider.getMaximum());
  g.setOpacity(alpha);
  g.drawImage(knob_, knob.toFloat(), juce::RectanglePlacement::stretchToFit);
}

SliderView::SliderView(ViewOwner &, const PictureSource &pictures, const TextSource &)
    : juce::Slider(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox),
      lookAndFeel_(pictures.picture("p32_slider_knob")) {
  // The member look-and-feel has to be detached in the destructor, before the member is destroyed
  // while juce::Slider still points at it.
  setLookAndFeel(&lookAndFeel_);
  setWantsKeyboardFocus(true);
}

// Arrows move by one step (JUCE's own handling); Page Up and Page Down by a
// tenth of the range, at least one step; Home and End to the ends.
bool SliderView::keyPressed(const juce::KeyPress &key) {
  if (key.getModifiers().isAnyModifierKeyDown()) return juce::Slider::keyPressed(key);
  const double minimum = getMinimum(), maximum = getMaximum();
  // A continuous slider (interval 0) still moves by at least 1. With range 0–127 and interval 1,
  // the page is round(12.7) = 13.
  const double step = std::max(getInterval(), 1.0);
  const double page = std::max(step, std::round((maximum - minimum) / 10.0 / step) * step);
  const int code = key.getKeyCode();
  if (code == juce::KeyPress::homeKey) return moveTo(minimum);
  if (code == juce::KeyPress::endKey) return moveTo(maximum);
  if (code == juce::KeyPress::pageUpKey) return moveTo(getValue() + page);
  if (code == juce::KeyPress::pageDownKey) return moveTo(getValue() - page);
  return juce::Slider::keyPressed(key);
}

bool SliderView::moveTo(double value) {
  // Clamping keeps Page Up near the end from overshooting. The key counts as consumed even when
  // the value is already at an end.
  setValue(juce::jlimit(getMinimum(), getMaximum(), value), juce::sendNotificationSync);
  return true;
}

SliderView::~SliderView() {
  setLookAndFeel(nullptr);
}

}  // namespace luma::setup
