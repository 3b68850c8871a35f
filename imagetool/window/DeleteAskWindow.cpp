#include "imagetool/window/DeleteAskWindow.h"

#include "imagetool/window/Style.h"
#include "imagetool/window/Texts.h"

namespace luma::imagetool {
namespace {

// Tests run without a display; the window then lives off the desktop.
bool displayAvailable() {
  return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// Wide enough to cover the main window's Open button whole rather than cut
// it in two behind the question.
constexpr int kWidth = 520;
constexpr int kHeight = 150;

}  // namespace

DeleteAskWindow::DeleteAskWindow()
    : juce::DocumentWindow(text::kDeleteTitle, style::kBackground, 0, displayAvailable()) {
  setUsingNativeTitleBar(false);
  if (displayAvailable())
    centreWithSize(kWidth, kHeight);
  else
    setSize(kWidth, kHeight);
  setVisible(false);

  style::label(captionLabel_, text::kDeleteQuestion, 15.0f, juce::Justification::centred);
  style::button(cancelButton_, "Cancel", true);
  style::button(okButton_, "OK", true);
  const int w = getWidth();
  captionLabel_.setBounds(0, 30, w, 20);
  cancelButton_.setBounds(w / 2 - 150, 80, 100, 32);
  okButton_.setBounds(w / 2 + 50, 80, 100, 32);
  // At the window's own coordinates (title bar included).
  for (juce::Component *c :
       std::initializer_list<juce::Component *>{&captionLabel_, &cancelButton_, &okButton_})
    Component::addAndMakeVisible(c);
  cancelButton_.onClick = [this] { answer(false); };
  okButton_.onClick = [this] { answer(true); };
  // Return answers with the default button, OK; Escape cancels.
  okButton_.addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
  cancelButton_.addShortcut(juce::KeyPress(juce::KeyPress::escapeKey));
}

void DeleteAskWindow::paintOverChildren(juce::Graphics &g) {
  g.setColour(style::kAccent);
  g.drawRect(getLocalBounds(), 2);
}

void DeleteAskWindow::askOver(const juce::Rectangle<int> &owner) {
  setTopLeftPosition(owner.getX() + owner.getWidth() / 2 - getWidth() / 2,
                     owner.getY() + owner.getHeight() / 2 - getHeight() / 2);
  // Made before a display was known to be there (as in tests), it joins the
  // desktop now.
  if (!isOnDesktop() && displayAvailable()) addToDesktop();
  setVisible(true);
  // Over the main window even where no window manager raises it.
  toFront(true);
  enterModalState(true, nullptr, false);
  okButton_.grabKeyboardFocus();
}

void DeleteAskWindow::answer(bool confirmed) {
  setVisible(false);
  exitModalState(0);
  if (onAnswer) onAnswer(confirmed);
}

}  // namespace luma::imagetool
