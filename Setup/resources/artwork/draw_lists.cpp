// Pieces of the list and caution windows: the soft shadow border (cut from
// one drawing of a shadowed body), the check marks, the pop-up button's
// arrow cap and the dotted rule.
#include "Setup/resources/artwork/palette.h"
#include "Setup/resources/artwork/picture_catalogue.h"

namespace luma::setup::artwork {

namespace {

constexpr int kPiece = measure::kFramePiece;
constexpr int kWhole = 3 * kPiece;

// The body of a window three pieces wide and high, inset as the list body.
juce::Rectangle<int> shadowedBody() {
  return {measure::kListInsetSide, measure::kListInsetTop, kWhole - 2 * measure::kListInsetSide,
          kWhole - measure::kListInsetTop - measure::kListInsetBottom};
}

// The shadow around that body; the body itself stays clear.
const juce::Image &wholeShadow() {
  static const juce::Image image = [] {
    juce::Image canvas(juce::Image::ARGB, kWhole, kWhole, true);
    {
      juce::Graphics g(canvas);
      const juce::DropShadow shadow(juce::Colours::black.withAlpha(0.55f), 12, {0, 5});
      shadow.drawForRectangle(g, shadowedBody());
    }
    const juce::Rectangle<int> body = shadowedBody();
    for (int y = body.getY(); y < body.getBottom(); ++y)
      for (int x = body.getX(); x < body.getRight(); ++x) canvas.setPixelAt(x, y, {});
    return canvas;
  }();
  return image;
}

void addShadowPiece(Catalogue &catalogue, const char *suffix, int column, int row) {
  catalogue.push_back(
      {std::string("p32_pldwn_shadow_") + suffix, kPiece, kPiece,
       [column, row](juce::Graphics &g, float, float) {
         g.drawImageAt(
             wholeShadow().getClippedImage({column * kPiece, row * kPiece, kPiece, kPiece}), 0, 0);
       }});
}

void drawCheckMark(juce::Graphics &g, float size, juce::Colour colour) {
  juce::Path tick;
  tick.startNewSubPath(size * 0.24f, size * 0.52f);
  tick.lineTo(size * 0.43f, size * 0.71f);
  tick.lineTo(size * 0.78f, size * 0.28f);
  g.setColour(colour);
  g.strokePath(tick, juce::PathStrokeType(size * 0.13f, juce::PathStrokeType::curved,
                                          juce::PathStrokeType::rounded));
}

void drawPulldownArrow(juce::Graphics &g, float w, float h) {
  const juce::Rectangle<float> cap(0.0f, 0.0f, w, h);
  g.setGradientFill(juce::ColourGradient::vertical(palette::kPanelTop, 0.0f, palette::kPanel, h));
  g.fillRect(cap);
  g.setColour(juce::Colours::black);
  g.drawRect(cap, 1.0f);
  juce::Path chevron;
  const float cx = w * 0.5f, cy = h * 0.5f;
  chevron.addTriangle(cx - 4.5f, cy - 2.0f, cx + 4.5f, cy - 2.0f, cx, cy + 3.5f);
  g.setColour(juce::Colours::white.withAlpha(0.92f));
  g.fillPath(chevron);
}

}  // namespace

void addListPictures(Catalogue &catalogue) {
  addShadowPiece(catalogue, "LU", 0, 0);
  addShadowPiece(catalogue, "CU", 1, 0);
  addShadowPiece(catalogue, "RU", 2, 0);
  addShadowPiece(catalogue, "LC", 0, 1);
  addShadowPiece(catalogue, "RC", 2, 1);
  addShadowPiece(catalogue, "LD", 0, 2);
  addShadowPiece(catalogue, "CD", 1, 2);
  addShadowPiece(catalogue, "RD", 2, 2);
  const int row = measure::kListRow;
  // The current entry's mark on the light list body, and on the black band
  // of a highlighted entry.
  catalogue.push_back({"p32_pldwn_check_normal", row, row, [](juce::Graphics &g, float w, float) {
                         drawCheckMark(g, w, palette::kAccent);
                       }});
  catalogue.push_back({"p32_pldwn_check_focus", row, row, [](juce::Graphics &g, float w, float) {
                         drawCheckMark(g, w, juce::Colours::white);
                       }});
  catalogue.push_back({"p32_pulldown_arrow", 18, 20, drawPulldownArrow});
  catalogue.push_back({"P32_dotline", 4, 1, [](juce::Graphics &g, float, float h) {
                         g.setColour(gray(150));
                         g.fillRect(0.0f, 0.0f, 2.0f, h);
                       }});
}

}  // namespace luma::setup::artwork
