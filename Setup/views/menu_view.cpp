/*
 * Places the list window from the list geometry and keeps its highlight in step with the pointer
 * or the arrow keys, copying it into the content view so it repaints. Pointer positions are turned
 * into bottom-left coordinates before listEntryAt finds the row. A release or a key choice is
 * reported to the owner as an output and a slider position; after a release the owner is also told
 * to close the list, which may destroy this object.
 */
#include "Setup/views/menu_view.h"

#include "Setup/views/geometry.h"
#include "Setup/views/menu_geometry.h"

namespace luma::setup {

MenuView::MenuView(ViewOwner &owner, const PictureSource &pictures, const TextSource &,
                   const PopupEntries &entries, int mode, int current, int certifyLevel,
                   int parentHeight)
    : owner_(owner),
      mode_(mode),
      entryCount_(entries.count(mode)),
      certifyLevel_(certifyLevel),
      content_(pictures, entries, mode, current, entryCount_, certifyLevel) {
  setOpaque(false);
  addAndMakeVisible(content_);
  const auto frame = listFrame(mode, entryCount_);
  setBounds(fromBottomLeft(frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight(),
                           parentHeight));
}

void MenuView::resized() {
  content_.setBounds(getLocalBounds());
}

void MenuView::mouseEnter(const juce::MouseEvent &event) {
  pointerMoved(event.getPosition());
}

void MenuView::mouseMove(const juce::MouseEvent &event) {
  pointerMoved(event.getPosition());
}

void MenuView::mouseExit(const juce::MouseEvent &) {
  pointerLeft();
}

void MenuView::mouseUp(const juce::MouseEvent &) {
  released();
}

void MenuView::pointerMoved(juce::Point<int> local) {
  // Refreshed on every move so the control tone's colour follows the latest setCertify.
  content_.setCertify(certifyLevel_);
  // The pixel row `local.y` from the top is row height - 1 - y from the bottom.
  const juce::Point<int> fromBottom{local.x, getHeight() - 1 - local.y};
  const int entry = listEntryAt(fromBottom, getWidth(), entryCount_);
  if (entry >= 0) {
    // Staying on the same entry does nothing, so the owner hears only of changes.
    if (entry == select_) return;
    highlight(entry);
    if (isRoutingPopup(mode_)) owner_.setMixerFrame(entry);
    return;
  }
  if (select_ != -1) highlight(-1);
  // Off the rows, a routing list clears the mixer frame on every move, even when nothing was
  // highlighted.
  if (isRoutingPopup(mode_)) owner_.setMixerFrame(-1);
}

void MenuView::pointerLeft() {
  highlight(-1);
}

void MenuView::released() {
  // Copied into locals first because setPulldownMenu(-1) may delete this list, after which its
  // members cannot be read.
  const int mode = mode_, entry = select_;
  // With no highlight the output is left alone, but the slider position is still sent with entry
  // -1.
  if (entry >= 0 && entry < entryCount_) owner_.setOutput(mode, entry, true);
  owner_.setSliderPosition(mode, entry);
  owner_.setPulldownMenu(-1);  // may delete this list
}

void MenuView::keyDown2(int direction) {
  if (direction == 0) {
    if (select_ < 0 || select_ >= entryCount_) return;
    const int mode = mode_, entry = select_;
    owner_.setOutput(mode, entry, true);
    owner_.setSliderPosition(mode, entry);
    return;
  }
  if (entryCount_ <= 0) return;
  const int last = entryCount_ - 1;
  // Up from the first entry or from no highlight wraps to the last; down from the last or from no
  // highlight goes to the first. With 4 entries, up from -1 gives 3 and down from 3 gives 0.
  int entry;
  if (direction < 0)
    entry = (select_ <= 0) ? last : select_ - 1;
  else
    entry = (select_ < 0 || select_ >= last) ? 0 : select_ + 1;
  highlight(entry);
  owner_.setMixerFrame(entry);
}

void MenuView::highlight(int entry) {
  select_ = entry;
  content_.setSelect(entry);
}

}  // namespace luma::setup
