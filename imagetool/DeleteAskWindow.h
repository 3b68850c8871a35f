// The small window that asks before the picture stored in the controller is
// deleted. Its label and buttons belong to the main component, which also
// listens to them; they sit directly on the window, not in a content area.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace luma::imagetool {

class DeleteAskWindow : public juce::DocumentWindow {
 public:
  DeleteAskWindow();
  // Adds a child at the window's own coordinates (title bar included).
  void addChild(juce::Component& child);
  // Closing is only possible through its buttons.
  void closeButtonPressed() override {}
};

}  // namespace luma::imagetool
