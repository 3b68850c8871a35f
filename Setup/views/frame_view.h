// The selection frame over the mixer picture: its picture pulses in
// opacity ten times a second while the frame is shown. Hidden, it keeps no
// timer. The picture is as large as the mixer but mostly clear: each step
// repaints only the box around its visible pixels, and a step that keeps
// the opacity repaints nothing.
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
  // What a pulse step repaints: the box around the picture's visible
  // pixels, in the view's coordinates; empty without a picture.
  juce::Rectangle<int> pulseArea() const { return pulseArea_; }

  static constexpr int kPulseIntervalMs = 100;

  void paint(juce::Graphics &g) override;
  void visibilityChanged() override;
  void resized() override;

 private:
  void timerCallback() override { advancePulse(); }
  void placePicture();

  juce::Image image_;  // the visible part of the picture, drawn at pulseArea_
  juce::Rectangle<int> visible_;  // that part's place in the picture
  juce::Point<int> pictureSize_;
  juce::Rectangle<int> pulseArea_;
  float alpha_ = 1.0f;
  int count_ = 0;
};

}  // namespace luma::setup
