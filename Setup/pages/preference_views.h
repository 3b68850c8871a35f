// What the Pref page tells its controls, and what the controls tell the
// page. The page is plain C++; the application implements PreferenceViews
// with its JUCE controls and tests with a recorder. PreferenceActions is
// implemented by the window controller, which hands it to the page.
#pragma once

#include <string>

namespace luma::setup {

// The page's check boxes.
enum class PreferenceBox { kFourBeatLoop, kPadMode, kHotCueCountDown, kSlowSpeedStabilizer };
// The page's radio pairs: time display (elapsed, remaining) and RPM button
// (instant, long press).
enum class PreferencePair { kTimeMode, kRpmButtonMode };
// The two buttons of a pair.
enum class RadioButton { kFirst, kSecond };
// The page's sliders: the 4-beat loop length and the crossfader cut lag.
enum class PreferenceSlider { kLoopLength, kCutLag };

// Slider ranges of the layout: loop length indexes 0-6 ("1/4" to "16"),
// cut lag 0-52 (the page's end labels).
inline constexpr int kLoopLengthMaximum = 6;
inline constexpr int kCutLagMaximum = 52;

inline constexpr int sliderMaximum(PreferenceSlider slider) {
  return slider == PreferenceSlider::kLoopLength ? kLoopLengthMaximum : kCutLagMaximum;
}

// Pictures of the page's buttons.
inline constexpr const char *kCheckBoxOnPicture = "P32_radiobtn_on";
inline constexpr const char *kCheckBoxOffPicture = "P32_radiobtn_off";
inline constexpr const char *kRadioOnPicture = "P32_radiobtn2_on";
inline constexpr const char *kRadioOffPicture = "P32_radiobtn2_off";

class PreferenceViews {
 public:
  virtual ~PreferenceViews() = default;

  // A check box's state and its picture.
  virtual void setCheckBox(PreferenceBox box, bool on) = 0;
  // Draws button `selected` (0 first, 1 second) of a pair selected and the
  // other not.
  virtual void setRadioPair(PreferencePair pair, int selected) = 0;
  // Slider position (without reporting it back), enabled state, the value
  // label beside it.
  virtual void setSliderValue(PreferenceSlider slider, int value) = 0;
  virtual void setSliderEnabled(PreferenceSlider slider, bool enabled) = 0;
  virtual void setSliderValueText(PreferenceSlider slider, const std::string &text) = 0;
  // The loop length slider's unit and end labels.
  virtual void setLoopLengthInfo(const std::string &unit, const std::string &minimum,
                                 const std::string &maximum) = 0;
  // Every control of the page (boxes, radio buttons, sliders with their
  // labels, the crossfader pop-up, the logo button).
  virtual void showPreferenceControls(bool shown) = 0;
};

class PreferenceActions {
 public:
  virtual ~PreferenceActions() = default;

  // A check box clicked; `on` is its new state.
  virtual void onCheckBox(PreferenceBox box, bool on) = 0;
  // A radio button clicked; `on` is its state after the click.
  virtual void onRadioButton(PreferencePair pair, RadioButton button, bool on) = 0;
  // A slider moved to `value`.
  virtual void onSliderChange(PreferenceSlider slider, int value) = 0;
};

}  // namespace luma::setup
