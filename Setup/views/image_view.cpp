/*
 * Draws the stored picture at the top left and passes each mouse press on to the background view,
 * in that view's coordinates.
 */
#include "Setup/views/image_view.h"

namespace luma::setup {

void ImageView::setImage(juce::Image image) {
  image_ = std::move(image);
  repaint();
}

void ImageView::paint(juce::Graphics &g) {
  if (image_.isValid()) g.drawImageAt(image_, 0, 0);
}

void ImageView::mouseDown(const juce::MouseEvent &event) {
  back_.mouseDown(event.getEventRelativeTo(&back_));
}

}  // namespace luma::setup
