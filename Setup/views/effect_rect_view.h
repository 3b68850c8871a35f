// An invisible area over one effect slot: the owner hears when the pointer
// comes into it and when it leaves, whatever control lies on top. Clicks go
// through to the controls.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class EffectRectView : public juce::Component {
 public:
  EffectRectView(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts,
                 int slot);
  ~EffectRectView() override;

  int slot() const { return slot_; }
  bool pointerInside() const { return inside_; }

  // Where the pointer is now, in this component's coordinates.
  void pointerAt(juce::Point<int> local);
  void pointerGone();

  void parentHierarchyChanged() override;

 private:
  // Hears the pointer over the parent and everything in it.
  class ParentWatcher : public juce::MouseListener {
   public:
    explicit ParentWatcher(EffectRectView &area) : area_(area) {}
    void mouseEnter(const juce::MouseEvent &event) override { follow(event); }
    void mouseMove(const juce::MouseEvent &event) override { follow(event); }
    void mouseDrag(const juce::MouseEvent &event) override { follow(event); }
    void mouseExit(const juce::MouseEvent &event) override;

   private:
    void follow(const juce::MouseEvent &event);
    EffectRectView &area_;
  };

  void followParent();

  ViewOwner &owner_;
  int slot_;
  bool inside_ = false;
  ParentWatcher watcher_{*this};
  juce::Component::SafePointer<juce::Component> watched_;
};

}  // namespace luma::setup
