/*
 * A one-second timer calls blink, which toggles flash_ while disconnected. paint draws the caution
 * picture only when disconnected with flash_ on.
 */
#include "Setup/views/flash_icon.h"

namespace luma::setup {

FlashIcon::FlashIcon(ViewOwner &owner, const PictureSource &pictures)
    : owner_(owner), caution_(pictures.picture("p32_caution_connect")) {
  setSize(kSize, kSize);
  setInterceptsMouseClicks(false, false);
  startTimer(kBlinkMilliseconds);
}

void FlashIcon::blink() {
  // While connected, flash_ keeps its value. A repaint when it is on clears the icon, because
  // paint then draws nothing.
  if (owner_.ifConnected()) {
    if (flash_) repaint();
    return;
  }
  flash_ = !flash_;
  repaint();
}

void FlashIcon::paint(juce::Graphics &g) {
  if (owner_.ifConnected() || !flash_ || !caution_.isValid()) return;
  g.drawImageAt(caution_, 0, 0);
}

}  // namespace luma::setup
