// The warning icon inside the connection view: while no controller is
// connected it blinks once a second; once connected it draws nothing.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class FlashIcon : public juce::Component, private juce::Timer {
 public:
  static constexpr int kX = 18;
  static constexpr int kY = 48;
  static constexpr int kSize = 24;
  static constexpr int kBlinkMilliseconds = 1000;

  FlashIcon(ViewOwner &owner, const PictureSource &pictures);

  // One blink step (what the 1-second timer runs).
  void blink();
  bool flashing() const { return flash_; }

  void paint(juce::Graphics &g) override;

 private:
  void timerCallback() override { blink(); }

  ViewOwner &owner_;
  juce::Image caution_;
  bool flash_ = false;
};

}  // namespace luma::setup
