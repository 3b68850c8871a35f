// The connection picture of the routing pages with the words "Connected"
// (blue), "NotAnswering" (dark orange) or "NotConnected" (red) as the
// owner reports the controller.
#pragma once

#include "Setup/pages/link_status.h"
#include "Setup/views/flash_icon.h"
#include "Setup/views/geometry.h"
#include "Setup/views/image_view.h"
#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class ConnectView : public ImageView {
 public:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 110;

  // Where the words go and where the flashing icon blinks, in the view's
  // top-left coordinates; the connection picture leaves both free.
  static juce::Rectangle<int> textArea() {
    return fromBottomLeft(44, 50, kWidth - 44, 16, kHeight);
  }
  static juce::Rectangle<int> iconArea() {
    return fromBottomLeft(FlashIcon::kX, FlashIcon::kY, FlashIcon::kSize, FlashIcon::kSize,
                          kHeight);
  }

  ConnectView(juce::Component &back, const TextSource &texts);
  void setOwner(ViewOwner &owner) { owner_ = &owner; }
  // A connected controller that does not answer is said so.
  void setLink(Link link) {
    if (link == link_) return;
    link_ = link;
    repaint();
  }

  void paint(juce::Graphics &g) override;

 private:
  const TextSource &texts_;
  ViewOwner *owner_ = nullptr;
  Link link_ = Link::kConnected;
};

}  // namespace luma::setup
