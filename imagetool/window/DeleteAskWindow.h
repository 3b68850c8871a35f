// The small window that asks before the picture stored in the controller is
// deleted. It reads as a dialog: a title, and a light frame that sets it off
// from the main window behind. Its label and buttons sit directly on the
// window, not in a content area; only they close it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace luma::imagetool {

class DeleteAskWindow : public juce::DocumentWindow {
 public:
  DeleteAskWindow();

  // Shows the window modally, centred over the given screen area.
  void askOver(const juce::Rectangle<int> &ownerScreenBounds);
  // Called once the window has closed: true for OK, false for Cancel.
  std::function<void(bool confirmed)> onAnswer;

  void closeButtonPressed() override {}
  void paintOverChildren(juce::Graphics &g) override;

 private:
  void answer(bool confirmed);

  juce::Label captionLabel_{"caption label"};
  juce::TextButton cancelButton_{"cancel button"};
  juce::TextButton okButton_{"ok button"};
};

}  // namespace luma::imagetool
