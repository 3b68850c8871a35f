// A dotted separator line: the dot picture repeated in 4-pixel steps.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

class DotLine : public juce::Component {
 public:
  DotLine(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts);

  static constexpr int kPieceWidth = 4;
  // A line `width` wide has width / 4 pieces, the first at x 4.
  static int pieceCount(int width) { return width / kPieceWidth; }

  void paint(juce::Graphics &g) override;

 private:
  juce::Image dot_;
};

}  // namespace luma::setup
