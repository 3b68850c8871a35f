/*
 * Paints a pop-up button as a gray face with a black outline, the arrow picture at its bottom
 * right and the current entry's text, and turns a click, Space or Return into a request to the
 * owner to open this pop-up's list. Keys go to the owner's list handling first. For the effect
 * pop-ups, each paint also updates the page's parameter, range and value labels through the owner.
 */
#include "Setup/views/pulldown_view.h"

#include "Setup/views/keyboard.h"

#include "Setup/views/geometry.h"
#include "Setup/views/style.h"

namespace luma::setup {

PulldownView::PulldownView(ViewOwner &owner, const PictureSource &pictures, const TextSource &,
                           const PopupEntries &entries)
    : owner_(owner), entries_(entries), arrow_(pictures.picture("p32_pulldown_arrow")) {
  setWantsKeyboardFocus(true);
}

void PulldownView::setChannel(int channel, int index) {
  channel_ = channel;
  index_ = index;
  repaint();
}

void PulldownView::setCertify(int certifyLevel) {
  certifyLevel_ = certifyLevel;
  repaint();
}

void PulldownView::paint(juce::Graphics &g) {
  const int w = getWidth(), h = getHeight();
  g.setColour(style::kPopupFill);
  g.fillRect(getLocalBounds());
  g.setColour(juce::Colours::black);
  // The one-pixel outline lands on the outermost pixels, as an unsmoothed
  // stroke of the bounds less one pixel does.
  g.drawRect(getLocalBounds(), 1);
  // The arrow sits flush with the right edge and, through fromBottomLeft, with the bottom edge.
  if (arrow_.isValid())
    g.drawImageAt(arrow_, w - arrow_.getWidth(),
                  fromBottomLeft(0, 0, arrow_.getWidth(), arrow_.getHeight(), h).getY());

  // The effect pop-ups keep their page's labels in step with what they show.
  if (isEffectPopup(channel_)) {
    owner_.setParamLabel(index_, channel_);
    owner_.setMaxMinLabel(index_, channel_);
    owner_.setValueLabel(index_, channel_);
  }
  const auto text = entries_.text(channel_, index_);
  if (!text) return;
  g.setColour(isUnavailableControlTone(channel_, index_, certifyLevel_)
                  ? style::kUnavailableEntryText
                  : juce::Colours::black);
  g.setFont(style::systemFont(12.0f));
  // The text starts 3 pixels from the left and one pixel below the top, and drawText clips it to
  // the button.
  g.drawText(*text, fromBottomLeft(3, 0, w, h - 1, h), juce::Justification::centredLeft, true);
}

void PulldownView::mouseDown(const juce::MouseEvent &) {
  pressed();
}

bool PulldownView::keyPressed(const juce::KeyPress &key) {
  // When the owner's keyDown2 takes the key it is consumed; only otherwise can Space or Return
  // press the button.
  if (owner_.keyDown2(key.getKeyCode())) return true;
  if (!isPressKey(key)) return false;
  pressed();
  return true;
}

void PulldownView::pressed() {
  owner_.setPulldownMenu(channel_);
  // The owner's closeCaution runs after every press, whether it opens or closes the list.
  owner_.closeCaution();
}

}  // namespace luma::setup
