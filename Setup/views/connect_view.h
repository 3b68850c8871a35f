// The connection picture of the routing pages with the words "Connected"
// (blue) or "NotConnected" (red) as the owner reports the controller.
#pragma once

#include "Setup/views/image_view.h"
#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class ConnectView : public ImageView {
 public:
  static constexpr int kWidth = 240;
  static constexpr int kHeight = 110;

  ConnectView(juce::Component &back, const TextSource &texts);
  void setOwner(ViewOwner &owner) { owner_ = &owner; }

  void paint(juce::Graphics &g) override;

 private:
  const TextSource &texts_;
  ViewOwner *owner_ = nullptr;
};

}  // namespace luma::setup
