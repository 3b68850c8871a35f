// The 28-pixel shadow border drawn around the list and caution windows:
// four corners and four stretched edges.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

#include "Setup/views/resources.h"

namespace luma::setup {

class ShadowFrame {
 public:
  explicit ShadowFrame(const PictureSource &pictures);
  // Draws the border inside `bounds` (top-left coordinates).
  void draw(juce::Graphics &g, juce::Rectangle<int> bounds) const;

  static constexpr int kThickness = 28;

 private:
  // Left-up, centre-up, right-up, left-centre, right-centre, left-down,
  // centre-down, right-down.
  std::array<juce::Image, 8> pieces_;
};

}  // namespace luma::setup
