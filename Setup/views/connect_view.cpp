/*
 * Draws the connection picture, then one status word whose colour and text key are chosen
 * together. No owner, or no connection, gives the "NotConnected" word. Otherwise the link decides
 * between "Connected" and "NotAnswering".
 */
#include "Setup/views/connect_view.h"

#include "Setup/views/style.h"

namespace luma::setup {

ConnectView::ConnectView(juce::Component &back, const TextSource &texts)
    : ImageView(back), texts_(texts) {
  setSize(kWidth, kHeight);
}

void ConnectView::paint(juce::Graphics &g) {
  ImageView::paint(g);
  // With no owner set yet, the view reads as not connected.
  const bool connected = owner_ != nullptr && owner_->ifConnected();
  const bool answering = link_ != Link::kNotAnswering;
  g.setColour(!connected   ? style::kNotConnected
              : answering ? style::kConnected
                          : style::kNotAnswering);
  g.setFont(style::systemFont(12.0f));
  // This must pick the same case as the colour above.
  const char *key = !connected ? "NotConnected" : answering ? "Connected" : "NotAnswering";
  g.drawText(texts_.text(TextTable::kCommon, key), textArea(), juce::Justification::centredLeft,
             false);
}

}  // namespace luma::setup
