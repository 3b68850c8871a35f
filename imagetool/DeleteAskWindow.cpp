#include "DeleteAskWindow.h"

namespace luma::imagetool {
namespace {

// Tests run without a display; the window then lives off the desktop.
bool displayAvailable() {
  return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

}  // namespace

DeleteAskWindow::DeleteAskWindow()
    : juce::DocumentWindow("", juce::Colour(0xFF323232), 0, displayAvailable()) {
  setUsingNativeTitleBar(false);
  if (displayAvailable())
    centreWithSize(400, 150);
  else
    setSize(400, 150);
  setVisible(false);
}

void DeleteAskWindow::addChild(juce::Component& child) {
  Component::addAndMakeVisible(child);
}

}  // namespace luma::imagetool
