/*
 * Builds the full picture catalogue by letting each group append its pictures in a fixed sequence,
 * and renders a picture or the tool icon into a new image of its size.
 */
#include "Setup/resources/artwork/picture_catalogue.h"

namespace luma::setup::artwork {

Catalogue allPictures() {
  Catalogue catalogue;
  addTabPictures(catalogue);
  addListPictures(catalogue);
  addControlPictures(catalogue);
  addRoutingPictures(catalogue);
  addMixerPictures(catalogue);
  addIconPictures(catalogue);
  return catalogue;
}

juce::Image render(const Picture &picture) {
  // The final true clears the image, so drawing starts on the transparent canvas Picture::draw
  // expects.
  juce::Image image(juce::Image::ARGB, picture.width, picture.height, true);
  juce::Graphics g(image);
  picture.draw(g, static_cast<float>(picture.width), static_cast<float>(picture.height));
  return image;
}

juce::Image renderApplicationIcon(int size) {
  juce::Image image(juce::Image::ARGB, size, size, true);
  juce::Graphics g(image);
  drawToolIcon(g, static_cast<float>(size));
  return image;
}

}  // namespace luma::setup::artwork
