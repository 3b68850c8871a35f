/*
 * Places the caution content over the main window at cautionFrame, converted from bottom-left to
 * top-left coordinates against the parent's height. A mouse-up anywhere on it asks the owner to
 * close it.
 */
#include "Setup/views/caution_view.h"

#include "Setup/views/geometry.h"

namespace luma::setup {

CautionView::CautionView(ViewOwner &owner, const PictureSource &pictures, const TextSource &,
                         int channel, int warning, int result, int parentHeight)
    : owner_(owner), content_(pictures, channel, warning, result) {
  setOpaque(false);
  addAndMakeVisible(content_);
  const auto frame = cautionFrame();
  setBounds(fromBottomLeft(frame.getX(), frame.getY(), frame.getWidth(), frame.getHeight(),
                           parentHeight));
}

void CautionView::resized() {
  content_.setBounds(getLocalBounds());
}

void CautionView::mouseUp(const juce::MouseEvent &) {
  // Nothing may use members after this call.
  owner_.closeCaution();  // may delete this caution
}

}  // namespace luma::setup
