// A pop-up button: the current entry of one pop-up on a gray face with an
// arrow. A click asks the owner to open (or close) the pop-up's list.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/views/popup_entries.h"
#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class PulldownView : public juce::Component {
 public:
  PulldownView(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts,
               const PopupEntries &entries);

  // Which pop-up this button shows and its current entry; redraws.
  void setChannel(int channel, int index);
  void setCertify(int certifyLevel);

  int channel() const { return channel_; }
  int index() const { return index_; }

  void paint(juce::Graphics &g) override;
  void mouseDown(const juce::MouseEvent &event) override;
  // An open list takes the keys first; otherwise Space or Return opens it.
  bool keyPressed(const juce::KeyPress &key) override;

  // What a click does, without the event.
  void pressed();

 private:
  ViewOwner &owner_;
  const PopupEntries &entries_;
  juce::Image arrow_;
  int channel_ = 0;
  int index_ = 0;
  int certifyLevel_ = 0;
};

}  // namespace luma::setup
