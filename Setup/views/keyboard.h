// What the utility's own controls share for the keyboard: the keys that
// press a control, and where a control wants its focus ring.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace luma::setup {

// Space or Return without a modifier presses the focused control.
inline bool isPressKey(const juce::KeyPress &key) {
  if (key.getModifiers().isAnyModifierKeyDown()) return false;
  return key.getKeyCode() == juce::KeyPress::spaceKey ||
         key.getKeyCode() == juce::KeyPress::returnKey;
}

// A control whose focus ring is not its whole area (the tab strip rings
// its selected tab).
class FocusRingArea {
 public:
  virtual ~FocusRingArea() = default;
  virtual juce::Rectangle<int> focusRingArea() const = 0;
};

}  // namespace luma::setup
