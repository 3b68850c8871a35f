// The routing caution: a panel over the routing page with the library's
// warning. A click on it asks the owner to close it. Like the pop-up lists
// it is a child component over the main window (see menu_view.h).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/views/caution_content_view.h"
#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

// Where the caution goes, in bottom-left coordinates relative to the main
// window's origin.
inline juce::Rectangle<int> cautionFrame() {
  return {88, 251, 418, 137};
}

class CautionView : public juce::Component {
 public:
  // The caution for `warning` about the choice on `channel` that the
  // library answered with `result`, inside a parent `parentHeight` high
  // whose bottom-left corner is the main window's origin.
  CautionView(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts, int channel,
              int warning, int result, int parentHeight);

  const CautionContentView &content() const { return content_; }

  void resized() override;
  void mouseUp(const juce::MouseEvent &event) override;

 private:
  ViewOwner &owner_;
  CautionContentView content_;
};

}  // namespace luma::setup
