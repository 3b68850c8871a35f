/*
 * Draws a border from eight pictures fetched once by name: square corners of the border's
 * thickness, with edges stretched between them, all inside the given bounds.
 */
#include "Setup/views/shadow_frame.h"

namespace luma::setup {
namespace {

constexpr std::array<const char *, 8> kPieceNames = {
    "p32_pldwn_shadow_LU", "p32_pldwn_shadow_CU", "p32_pldwn_shadow_RU", "p32_pldwn_shadow_LC",
    "p32_pldwn_shadow_RC", "p32_pldwn_shadow_LD", "p32_pldwn_shadow_CD", "p32_pldwn_shadow_RD"};

// Skips an invalid picture and an area with no size.
void drawInto(juce::Graphics &g, const juce::Image &piece, juce::Rectangle<int> area) {
  if (!piece.isValid() || area.isEmpty()) return;
  g.drawImage(piece, area.toFloat(), juce::RectanglePlacement::stretchToFit);
}

}  // namespace

ShadowFrame::ShadowFrame(const PictureSource &pictures) {
  for (std::size_t i = 0; i < kPieceNames.size(); ++i)
    pieces_[i] = pictures.picture(kPieceNames[i]);
}

void ShadowFrame::draw(juce::Graphics &g, juce::Rectangle<int> bounds) const {
  const int t = kThickness;
  const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
  // Bounds narrower or lower than 56 pixels give a negative inner size, so the edges are skipped
  // as empty while the corners still draw.
  const int innerW = w - 2 * t, innerH = h - 2 * t;
  drawInto(g, pieces_[0], {x, y, t, t});
  drawInto(g, pieces_[1], {x + t, y, innerW, t});
  drawInto(g, pieces_[2], {x + w - t, y, t, t});
  drawInto(g, pieces_[3], {x, y + t, t, innerH});
  drawInto(g, pieces_[4], {x + w - t, y + t, t, innerH});
  drawInto(g, pieces_[5], {x, y + h - t, t, t});
  drawInto(g, pieces_[6], {x + t, y + h - t, innerW, t});
  drawInto(g, pieces_[7], {x + w - t, y + h - t, t, t});
}

}  // namespace luma::setup
