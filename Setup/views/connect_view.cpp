#include "Setup/views/connect_view.h"

#include "Setup/views/style.h"

namespace luma::setup {

ConnectView::ConnectView(juce::Component &back, const TextSource &texts)
    : ImageView(back), texts_(texts) {
  setSize(kWidth, kHeight);
}

void ConnectView::paint(juce::Graphics &g) {
  ImageView::paint(g);
  const bool connected = owner_ != nullptr && owner_->ifConnected();
  g.setColour(connected ? style::kConnected : style::kNotConnected);
  g.setFont(style::systemFont(12.0f));
  g.drawText(texts_.text(TextTable::kCommon, connected ? "Connected" : "NotConnected"), textArea(),
             juce::Justification::centredLeft, false);
}

}  // namespace luma::setup
