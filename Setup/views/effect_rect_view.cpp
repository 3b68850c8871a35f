#include "Setup/views/effect_rect_view.h"

namespace luma::setup {

EffectRectView::EffectRectView(ViewOwner &owner, const PictureSource &, const TextSource &,
                               int slot)
    : owner_(owner), slot_(slot) {
  setOpaque(false);
  setInterceptsMouseClicks(false, false);
}

EffectRectView::~EffectRectView() {
  if (watched_ != nullptr) watched_->removeMouseListener(&watcher_);
}

void EffectRectView::parentHierarchyChanged() {
  followParent();
}

void EffectRectView::followParent() {
  auto *parent = getParentComponent();
  if (watched_ == parent) return;
  if (watched_ != nullptr) watched_->removeMouseListener(&watcher_);
  watched_ = parent;
  if (parent != nullptr) parent->addMouseListener(&watcher_, true);
}

void EffectRectView::pointerAt(juce::Point<int> local) {
  const bool inside = isVisible() && getLocalBounds().contains(local);
  if (inside == inside_) return;
  inside_ = inside;
  if (inside)
    owner_.setEffectArea(slot_);
  else
    owner_.hideEffectArea(slot_);
}

void EffectRectView::pointerGone() {
  if (!inside_) return;
  inside_ = false;
  owner_.hideEffectArea(slot_);
}

void EffectRectView::ParentWatcher::follow(const juce::MouseEvent &event) {
  area_.pointerAt(event.getEventRelativeTo(&area_).getPosition());
}

void EffectRectView::ParentWatcher::mouseExit(const juce::MouseEvent &event) {
  // Moving from one control to another inside the parent arrives as an exit
  // too; the pointer is gone when what lies under it now is neither the
  // parent nor one of its children (outside it, or a window part over it
  // such as an open list).
  auto *parent = area_.watched_.getComponent();
  if (parent != nullptr) {
    auto *top = parent->getTopLevelComponent();
    auto *under = top->getComponentAt(event.getEventRelativeTo(top).getPosition());
    if (under != parent && !parent->isParentOf(under)) {
      area_.pointerGone();
      return;
    }
  }
  follow(event);
}

}  // namespace luma::setup
