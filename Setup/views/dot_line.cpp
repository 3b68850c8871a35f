/*
 * Tiles the dot picture along the view's bottom edge, stretched into 4-pixel-wide pieces at the
 * picture's own height.
 */
#include "Setup/views/dot_line.h"

#include "Setup/views/geometry.h"

namespace luma::setup {

DotLine::DotLine(ViewOwner &, const PictureSource &pictures, const TextSource &)
    : dot_(pictures.picture("P32_dotline")) {
  setOpaque(false);
  setInterceptsMouseClicks(false, false);
}

void DotLine::paint(juce::Graphics &g) {
  if (!dot_.isValid()) return;
  const int h = getHeight();
  // A view 10 wide gets 2 pieces, at x 4 and 8; no piece is drawn at x 0.
  for (int piece = 0; piece < pieceCount(getWidth()); ++piece) {
    const auto place =
        fromBottomLeft(kPieceWidth * (piece + 1), 0, kPieceWidth, dot_.getHeight(), h);
    g.drawImage(dot_, place.toFloat(), juce::RectanglePlacement::stretchToFit);
  }
}

}  // namespace luma::setup
