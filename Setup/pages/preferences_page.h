// The Pref page's model and actions: the deck and mixer preferences read at
// start-up, each written through the library the moment the user changes
// it, sent again to a newly connected controller, and the page's
// visibility. What the page shows goes to its PreferenceViews.
#pragma once

#include <array>
#include <cstdint>

#include "Setup/pages/preference_views.h"
#include "Setup/window/window_views.h"

namespace luma::setup {

inline constexpr int kCrossfaderChannel = 7;

struct Preferences {
  uint32_t fourBeatLoopType = 0;    // 0 off, 1 on
  uint32_t fourBeatLoopLength = 0;  // index 0-6
  uint32_t padMode = 0;
  uint32_t crossFaderCutLag = 0;
  uint32_t crossFaderMode = 0;  // curve 0-3
  uint32_t timeMode = 0;        // 0 elapsed, 1 remaining
  uint32_t hotCueCountDown = 0;
  uint32_t rpmButtonMode = 0;  // 0 instant, 1 long press
  uint32_t slowSpeedStabilizer = 0;
};

class PreferencesPage {
 public:
  PreferencesPage(WindowViews &views, PreferenceViews &controls)
      : views_(views), controls_(controls) {}

  // Start-up: each value taken only when its read answers 100 and shown on
  // its control; nothing is written. A stored slider value beyond the
  // slider's end is shown at the end with its own number and kept. A
  // stored curve above 3 shows as 1; the caller then sends the curve
  // through sendStartupCurve.
  void readStartupValues();
  // The start-up curve through the hub: sent when the stored curve is one
  // of the list's, only shown otherwise (the stored value stays).
  void sendStartupCurve();
  // Crossfader curve through the hub (channel 7): stored, its pop-up
  // updated and, with doCommand, sent.
  void setCrossfaderMode(int value, bool doCommand);
  // Sends the values a newly connected controller gets, in the connect
  // order: 4-beat loop type and length, PAD mode, cut lag, curve, time
  // mode, hot cue countdown.
  void sendToController() const;

  // The controls' actions: a changed value is stored and written at once;
  // the library's answer is not looked at.
  void onCheckBox(PreferenceBox box, bool on);
  void onRadioButton(PreferencePair pair, RadioButton button, bool on);
  void onSliderChange(PreferenceSlider slider, int value);

  // Hides or shows every control of the page; shown, the loop length
  // labels are refreshed.
  void preferenceHide(bool hide);
  const Preferences &values() const { return values_; }

 private:
  enum class Sender { kFirstButton, kSecondButton, kWindow };

  void radioAction(PreferencePair pair, Sender sender, bool senderOn);
  void showRadioPair(PreferencePair pair, uint32_t mode);
  void readRadioPair(PreferencePair pair);
  void readCheckBox(PreferenceBox box);
  void showLoopLengthText();
  void refreshLoopLengthLabels();
  uint32_t &field(PreferenceBox box);
  uint32_t &field(PreferencePair pair);

  WindowViews &views_;
  PreferenceViews &controls_;
  Preferences values_;
  // Whether the first button of each pair is drawn selected.
  std::array<bool, 2> firstSelected_{};
  // The curve is one the list knows: it may be sent and stored again.
  bool storedCurveKnown_ = true;
};

}  // namespace luma::setup
