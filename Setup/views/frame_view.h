// The selection frame over the mixer picture: its picture pulses in
// opacity ten times a second while the frame is shown. Hidden, it keeps no
// timer.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class FrameView : public juce::Component, private juce::Timer {
 public:
  FrameView(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts);
  ~FrameView() override;

  void setImage(const juce::Image &image);

  // One step of the pulse: the next opacity of the one-second cycle.
  void advancePulse();
  float opacity() const { return alpha_; }
  bool isPulsing() const { return isTimerRunning(); }

  static constexpr int kPulseIntervalMs = 100;

  void paint(juce::Graphics &g) override;
  void visibilityChanged() override;

 private:
  void timerCallback() override { advancePulse(); }

  juce::Image image_;
  float alpha_ = 1.0f;
  int count_ = 0;
};

}  // namespace luma::setup
