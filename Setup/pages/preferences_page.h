// The Pref page's model: the deck and mixer preferences read at start-up,
// sent again to a newly connected controller, and the page's visibility.
// The page's controls (check boxes, radio pairs, sliders) and their
// actions come with the page's views: see the named places below.
#pragma once

#include <cstdint>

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
  explicit PreferencesPage(WindowViews &views) : views_(views) {}

  // Each value taken only when its read answers 100; a stored curve above
  // 3 becomes 1.
  void readStartupValues();
  // Crossfader curve through the hub (channel 7): stored, its pop-up
  // updated and, with doCommand, sent.
  void setCrossfaderMode(int value, bool doCommand);
  // Sends the values a newly connected controller gets, in the connect
  // order: 4-beat loop type and length, PAD mode, cut lag, curve, time
  // mode, hot cue countdown.
  void sendToController() const;

  void preferenceHide(bool hide);
  const Preferences &values() const { return values_; }

  // Place of the control actions (check boxes, radio pairs, sliders):
  // they store a changed value and call its setter; they join with the
  // page's controls.

 private:
  WindowViews &views_;
  Preferences values_;
};

}  // namespace luma::setup
