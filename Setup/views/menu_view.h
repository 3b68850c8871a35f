// The list of a pop-up while it is open. It follows the pointer, takes the
// arrow keys through the owner and reports a choice to the owner, which
// closes it.
//
// It is a child component over the main window, not a window of its own:
// under X11 a borderless top-level window is placed and stacked by the
// window manager, takes the keyboard focus away from the main window (whose
// key handling drives the list) and does not follow the main window when it
// moves. Every list fits inside the main window, so a child component shows
// the same thing at exactly the given place.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/views/menu_content_view.h"
#include "Setup/views/popup_entries.h"
#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class MenuView : public juce::Component {
 public:
  // The list of pop-up `mode` with `current` checked, placed by the list
  // geometry inside a parent `parentHeight` high whose bottom-left corner is
  // the main window's origin.
  MenuView(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts,
           const PopupEntries &entries, int mode, int current, int certifyLevel, int parentHeight);

  // -1 moves the highlight up, 1 down (both wrap); 0 chooses the highlighted
  // entry. The owner closes the list after a choice.
  void keyDown2(int direction);
  void setCertify(int certifyLevel) { certifyLevel_ = certifyLevel; }

  int mode() const { return mode_; }
  int select() const { return select_; }
  int entryCount() const { return entryCount_; }
  const MenuContentView &content() const { return content_; }

  void resized() override;
  void mouseEnter(const juce::MouseEvent &event) override;
  void mouseMove(const juce::MouseEvent &event) override;
  void mouseExit(const juce::MouseEvent &event) override;
  void mouseUp(const juce::MouseEvent &event) override;

  // What the pointer does, without the events (`local` in this component's
  // top-left coordinates). The owner may delete the list inside released().
  void pointerMoved(juce::Point<int> local);
  void pointerLeft();
  void released();

 private:
  void highlight(int entry);

  ViewOwner &owner_;
  int mode_;
  int entryCount_;
  int certifyLevel_;
  int select_ = -1;
  MenuContentView content_;
};

}  // namespace luma::setup
