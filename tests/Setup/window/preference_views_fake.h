// A recorder of what the Pref page tells its controls: the last state of
// every control, and whether the page's controls are shown.
#pragma once

#include <map>
#include <string>

#include "Setup/pages/preference_views.h"

namespace luma::setup::testing {

// Stands in for the Pref page's controls, keeping only the last state each control was given, with
// no call log. The one exception is infoRefreshes, which counts how often the loop length texts
// were sent.
class RecordingPreferenceViews : public PreferenceViews {
 public:
  std::map<PreferenceBox, bool> boxes;
  std::map<PreferencePair, int> selected;
  std::map<PreferenceSlider, int> sliderValues;
  std::map<PreferenceSlider, bool> sliderEnabled;
  std::map<PreferenceSlider, std::string> valueTexts;
  // Texts from the latest setLoopLengthInfo; they stay empty until it is first called.
  std::string unit, minimumLabel, maximumLabel;
  bool shown = false;
  // Incremented on every setLoopLengthInfo call, so a test can tell whether an action refreshed
  // the labels, not just what they say.
  int infoRefreshes = 0;

  void setCheckBox(PreferenceBox box, bool on) override { boxes[box] = on; }
  void setRadioPair(PreferencePair pair, int which) override { selected[pair] = which; }
  void setSliderValue(PreferenceSlider slider, int value) override { sliderValues[slider] = value; }
  void setSliderEnabled(PreferenceSlider slider, bool enabled) override {
    sliderEnabled[slider] = enabled;
  }
  void setSliderValueText(PreferenceSlider slider, const std::string &text) override {
    valueTexts[slider] = text;
  }
  void setLoopLengthInfo(const std::string &unitText, const std::string &minimum,
                         const std::string &maximum) override {
    unit = unitText;
    minimumLabel = minimum;
    maximumLabel = maximum;
    ++infoRefreshes;
  }
  // Reflects only the most recent call; there is no count of show and hide calls.
  void showPreferenceControls(bool isShown) override { shown = isShown; }
};

}  // namespace luma::setup::testing
