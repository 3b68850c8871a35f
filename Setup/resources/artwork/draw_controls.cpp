// Buttons and switches: the bank buttons' three-piece faces (cut from one
// whole button, so the pieces meet seamlessly), the check boxes and radio
// buttons of the pages, and the slider knob.
#include "Setup/resources/artwork/palette.h"
#include "Setup/resources/artwork/picture_catalogue.h"

namespace luma::setup::artwork {

namespace {

constexpr int kEnd = measure::kButtonEnd;
constexpr int kButtonHeight = measure::kButtonHeight;
// Width of the full button the pieces are cut from: two end caps plus ten columns. Were kEnd 8,
// the button would be 26 wide, with L taking columns 0 to 7, C column 13 and R columns 18 to 25.
constexpr int kWholeButton = 2 * kEnd + 10;

struct ButtonFace {
  juce::Colour top, bottom, edge;
};

// Normal: charcoal; pointer over: lifted with an accent edge; pressed: accent.
const ButtonFace kNormalFace{palette::kPanelTop, palette::kInk, juce::Colours::black};
const ButtonFace kOverFace{juce::Colour(0xff4b525e), palette::kPanel, palette::kAccent};
const ButtonFace kOnFace{palette::kAccentBright, palette::kAccentDeep,
                         palette::kAccentDeep.darker()};

void drawWholeButton(juce::Graphics &g, const ButtonFace &face) {
  // The half-pixel inset puts the 1-pixel outline on pixel centres; the body is two rows short so
  // the shadow, shifted one row down, still fits.
  const juce::Rectangle<float> body(0.5f, 0.5f, kWholeButton - 1.0f, kButtonHeight - 2.0f);
  g.setColour(juce::Colours::black.withAlpha(0.18f));
  g.fillRoundedRectangle(body.translated(0.0f, 1.0f), 5.0f);
  g.setGradientFill(
      juce::ColourGradient::vertical(face.top, body.getY(), face.bottom, body.getBottom()));
  g.fillRoundedRectangle(body, 5.0f);
  g.setColour(juce::Colours::white.withAlpha(0.16f));
  // A faint highlight line two pixels from the top, kept four pixels off each side to clear the
  // rounded corners.
  g.drawHorizontalLine(2, body.getX() + 4.0f, body.getRight() - 4.0f);
  g.setColour(face.edge);
  g.drawRoundedRectangle(body, 5.0f, 1.0f);
}

void addButtonFace(Catalogue &catalogue, const std::string &state, const ButtonFace &face) {
  // Each piece's painter renders the whole button afresh into an off-screen image and copies only
  // columns x to x plus width, so all three pieces come from one drawing.
  static const auto cut = [](const ButtonFace &f, int x, int width) {
    return [f, x, width](juce::Graphics &g, float, float) {
      juce::Image whole(juce::Image::ARGB, kWholeButton, kButtonHeight, true);
      {
        juce::Graphics wholeGraphics(whole);
        drawWholeButton(wholeGraphics, f);
      }
      g.drawImageAt(whole.getClippedImage({x, 0, width, kButtonHeight}), 0, 0);
    };
  };
  // Pictures are named p32_button_<state>_L, _C and _R.
  const std::string base = "p32_button_" + state + "_";
  catalogue.push_back({base + "L", kEnd, kButtonHeight, cut(face, 0, kEnd)});
  // The centre piece is the single column at the button's middle.
  catalogue.push_back({base + "C", 1, kButtonHeight, cut(face, kWholeButton / 2, 1)});
  catalogue.push_back({base + "R", kEnd, kButtonHeight, cut(face, kWholeButton - kEnd, kEnd)});
}

enum class Box { kOff, kOn, kDisabled };

// The tick is placed in fractions of size, so it scales with the picture. The on state returns
// early, while off and disabled share the plain body.
void drawCheckBox(juce::Graphics &g, float size, Box state) {
  const juce::Rectangle<float> box(1.5f, 1.5f, size - 3.0f, size - 3.0f);
  if (state == Box::kOn) {
    g.setGradientFill(juce::ColourGradient::vertical(palette::kAccentBright, box.getY(),
                                                     palette::kAccent, box.getBottom()));
    g.fillRoundedRectangle(box, 3.5f);
    g.setColour(palette::kAccentDeep);
    g.drawRoundedRectangle(box, 3.5f, 1.0f);
    juce::Path tick;
    tick.startNewSubPath(size * 0.28f, size * 0.52f);
    tick.lineTo(size * 0.44f, size * 0.68f);
    tick.lineTo(size * 0.73f, size * 0.33f);
    g.setColour(juce::Colours::white);
    g.strokePath(tick, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
    return;
  }
  const bool disabled = state == Box::kDisabled;
  g.setGradientFill(
      juce::ColourGradient::vertical(disabled ? gray(236) : palette::kBoxTop, box.getY(),
                                     disabled ? gray(222) : palette::kBoxBottom, box.getBottom()));
  g.fillRoundedRectangle(box, 3.5f);
  g.setColour(disabled ? gray(190) : palette::kBoxEdge);
  g.drawRoundedRectangle(box, 3.5f, 1.0f);
  // Disabled adds a short gray dash across the middle.
  if (disabled) {
    g.setColour(gray(190));
    g.drawLine(size * 0.32f, size * 0.5f, size * 0.68f, size * 0.5f, 1.5f);
  }
}

void drawRadioButton(juce::Graphics &g, float size, bool on) {
  const juce::Rectangle<float> ring(1.5f, 1.5f, size - 3.0f, size - 3.0f);
  if (on) {
    g.setGradientFill(juce::ColourGradient::vertical(palette::kAccentBright, ring.getY(),
                                                     palette::kAccent, ring.getBottom()));
    g.fillEllipse(ring);
    g.setColour(palette::kAccentDeep);
    g.drawEllipse(ring, 1.0f);
    g.setColour(juce::Colours::white);
    // The white dot is 36 percent of the picture's size, centred in the ring.
    g.fillEllipse(ring.withSizeKeepingCentre(size * 0.36f, size * 0.36f));
    return;
  }
  g.setGradientFill(juce::ColourGradient::vertical(palette::kBoxTop, ring.getY(),
                                                   palette::kBoxBottom, ring.getBottom()));
  g.fillEllipse(ring);
  g.setColour(palette::kBoxEdge);
  g.drawEllipse(ring, 1.0f);
}

// A fader cap: dark body with a white centre line, as on the hardware.
void drawSliderKnob(juce::Graphics &g, float w, float h) {
  // The cap leaves one column free on each side and half a row at the top, with its shadow drawn
  // one row lower.
  const juce::Rectangle<float> cap(1.0f, 0.5f, w - 2.0f, h - 1.5f);
  g.setColour(juce::Colours::black.withAlpha(0.25f));
  g.fillRoundedRectangle(cap.translated(0.0f, 1.0f), 3.0f);
  g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff5a616c), cap.getY(),
                                                   palette::kInk, cap.getBottom()));
  g.fillRoundedRectangle(cap, 3.0f);
  g.setColour(juce::Colours::black);
  g.drawRoundedRectangle(cap, 3.0f, 1.0f);
  g.setColour(juce::Colours::white.withAlpha(0.95f));
  // The centre line is 2 pixels wide and stops 3 pixels short of each end of the cap.
  g.fillRect(
      juce::Rectangle<float>(w * 0.5f - 1.0f, cap.getY() + 3.0f, 2.0f, cap.getHeight() - 6.0f));
}

}  // namespace

// Adds nine button pieces, three per face, then the switches. The P32_radiobtn pictures draw check
// boxes and the P32_radiobtn2 pictures draw radio buttons, each 18 pixels square and drawn at the
// width given.
void addControlPictures(Catalogue &catalogue) {
  addButtonFace(catalogue, "normal", kNormalFace);
  addButtonFace(catalogue, "over", kOverFace);
  addButtonFace(catalogue, "on", kOnFace);
  constexpr int kBox = 18;
  catalogue.push_back({"P32_radiobtn_on", kBox, kBox,
                       [](juce::Graphics &g, float w, float) { drawCheckBox(g, w, Box::kOn); }});
  catalogue.push_back({"P32_radiobtn_off", kBox, kBox,
                       [](juce::Graphics &g, float w, float) { drawCheckBox(g, w, Box::kOff); }});
  catalogue.push_back({"P32_radiobtn_dis", kBox, kBox, [](juce::Graphics &g, float w, float) {
                         drawCheckBox(g, w, Box::kDisabled);
                       }});
  catalogue.push_back({"P32_radiobtn2_on", kBox, kBox,
                       [](juce::Graphics &g, float w, float) { drawRadioButton(g, w, true); }});
  catalogue.push_back({"P32_radiobtn2_off", kBox, kBox,
                       [](juce::Graphics &g, float w, float) { drawRadioButton(g, w, false); }});
  catalogue.push_back({"p32_slider_knob", 14, 20, drawSliderKnob});
}

}  // namespace luma::setup::artwork
