// The controller's mixer seen from above, the frames that point out one of
// its elements (each the size of the mixer, to lie over it), and the
// sketches of the input selector switches. The elements' places are one
// table, shared by the mixer and its frames.
#include "Setup/resources/artwork/palette.h"
#include "Setup/resources/artwork/picture_catalogue.h"

namespace luma::setup::artwork {

namespace {

// Every frame picture uses this same 360 by 150 size, so a frame laid at the mixer's origin
// outlines its element exactly.
constexpr int kMixerWidth = 360;
constexpr int kMixerHeight = 150;
// Strip pitch and the left edge of channel 1's strip: stripX gives 62, 118, 174 and 230 for
// channels 0 to 3, and 286 for index 4, which marks where the right side section begins.
constexpr float kStrip = 56.0f;
constexpr float kFirstStrip = 62.0f;

float stripX(int channel) {
  return kFirstStrip + kStrip * channel;
}

// Selector, tone button and fader are all centred on stripX + 25, the middle of the 50-pixel-wide
// channel label drawn under each fader.
juce::Rectangle<float> selector(int channel) {
  return {stripX(channel) + 11.0f, 8.0f, 28.0f, 28.0f};
}
juce::Rectangle<float> toneButton(int channel) {
  return {stripX(channel) + 13.0f, 42.0f, 24.0f, 10.0f};
}
juce::Rectangle<float> fader(int channel) {
  return {stripX(channel) + 17.0f, 58.0f, 16.0f, 54.0f};
}
// These rectangles, and the strip helpers above, are the one place table: drawMixer paints at them
// and addMixerPictures frames them, so moving an element here moves its frame too.
const juce::Rectangle<float> kMic{10.0f, 18.0f, 40.0f, 40.0f};
const juce::Rectangle<float> kAux{10.0f, 72.0f, 40.0f, 40.0f};
const juce::Rectangle<float> kRecOut{298.0f, 18.0f, 48.0f, 40.0f};
const juce::Rectangle<float> kTimecode4{298.0f, 72.0f, 48.0f, 40.0f};
// The two crossfader halves meet at x = 180 (112 to 180, then 180 to 248); drawMixer draws one
// slot over their union.
const juce::Rectangle<float> kCrossfaderA{112.0f, 126.0f, 68.0f, 20.0f};
const juce::Rectangle<float> kCrossfaderB{180.0f, 126.0f, 68.0f, 20.0f};

void label(juce::Graphics &g, const juce::String &text, juce::Rectangle<float> area) {
  g.setColour(palette::kLabel);
  g.setFont(juce::Font(9.0f, juce::Font::bold));
  g.drawText(text, area, juce::Justification::centred, false);
}

// The angle is in radians, clockwise from straight up, as JUCE's getPointOnCircumference takes it;
// the pointer runs from 30% of the radius to 2.5 pixels inside the rim.
void knob(juce::Graphics &g, juce::Point<float> centre, float radius, float angle,
          juce::Colour pointer) {
  const juce::Rectangle<float> disc(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
  g.setGradientFill(juce::ColourGradient(juce::Colour(0xff555c67), disc.getX(), disc.getY(),
                                         palette::kInk, disc.getRight(), disc.getBottom(), false));
  g.fillEllipse(disc);
  g.setColour(juce::Colours::black);
  g.drawEllipse(disc, 1.0f);
  const auto tip = centre.getPointOnCircumference(radius - 2.5f, angle);
  g.setColour(pointer);
  g.drawLine({centre.getPointOnCircumference(radius * 0.3f, angle), tip}, 2.0f);
}

// The cap of a vertical slot sits 18% of the slot height below centre (about 9.7 pixels for the
// 54-pixel channel faders); a horizontal cap stays centred. The white line across the cap always
// runs crosswise to the groove.
void faderSlot(juce::Graphics &g, juce::Rectangle<float> slot, bool horizontal) {
  g.setColour(palette::kInk);
  const auto groove = horizontal ? slot.withSizeKeepingCentre(slot.getWidth(), 3.0f)
                                 : slot.withSizeKeepingCentre(3.0f, slot.getHeight());
  g.fillRoundedRectangle(groove, 1.5f);
  const auto cap = horizontal ? slot.withSizeKeepingCentre(10.0f, slot.getHeight() - 4.0f)
                              : slot.withSizeKeepingCentre(slot.getWidth(), 10.0f)
                                    .translated(0.0f, slot.getHeight() * 0.18f);
  g.setColour(juce::Colour(0xff6a717d));
  g.fillRoundedRectangle(cap, 2.0f);
  g.setColour(juce::Colours::white);
  if (horizontal)
    g.fillRect(cap.withSizeKeepingCentre(1.5f, cap.getHeight() - 3.0f));
  else
    g.fillRect(cap.withSizeKeepingCentre(cap.getWidth() - 3.0f, 1.5f));
}

void drawMixer(juce::Graphics &g, float w, float h) {
  // Insetting by half a pixel puts the 1-pixel outline on whole pixels inside the picture.
  const juce::Rectangle<float> panel(0.5f, 0.5f, w - 1.0f, h - 1.0f);
  g.setGradientFill(juce::ColourGradient::vertical(palette::kPanelTop, 0.0f, palette::kPanel, h));
  g.fillRoundedRectangle(panel, 8.0f);
  g.setColour(juce::Colours::black);
  g.drawRoundedRectangle(panel, 8.0f, 1.0f);
  // Column rules between the side sections and the channel strips.
  g.setColour(juce::Colours::black.withAlpha(0.45f));
  // Rules fall at x = 58, just left of channel 1, and x = 284, just right of channel 4.
  for (const float x : {kFirstStrip - 4.0f, stripX(4) - 2.0f}) g.fillRect(x, 8.0f, 1.0f, h - 16.0f);

  // Side-section knobs sit 4 pixels above their section's centre, and each label takes the
  // section's bottom 10 pixels.
  knob(g, kMic.getCentre().translated(0, -4), 13.0f, -0.8f, juce::Colours::white);
  label(g, "MIC", kMic.withTrimmedTop(30.0f));
  knob(g, kAux.getCentre().translated(0, -4), 13.0f, 0.6f, juce::Colours::white);
  label(g, "AUX", kAux.withTrimmedTop(30.0f));
  knob(g, kRecOut.getCentre().translated(0, -4), 13.0f, 0.0f, juce::Colours::white);
  label(g, "REC OUT", kRecOut.withTrimmedTop(30.0f));
  g.setColour(palette::kInk);
  // The same raised 36 by 18 box is computed twice, once for the fill and once for the "TC" text,
  // so both stay aligned.
  g.fillRoundedRectangle(kTimecode4.withSizeKeepingCentre(36.0f, 18.0f).translated(0, -5), 3.0f);
  label(g, "TC", kTimecode4.withSizeKeepingCentre(36.0f, 18.0f).translated(0, -5));
  label(g, "CH4", kTimecode4.withTrimmedTop(30.0f));

  for (int channel = 0; channel < 4; ++channel) {
    // The input selectors of channels 1 and 2 carry the accent: they decide
    // whether the computer's sound reaches the mixer.
    knob(g, selector(channel).getCentre(), 12.0f, -0.5f + 0.35f * channel,
         channel < 2 ? palette::kAccentBright : juce::Colours::white);
    // Only channels 1 and 2 get a tone button; the frames for toneButton(0) and toneButton(1)
    // depend on this. The caution inset is 10 by 4 pixels.
    if (channel < 2) {
      g.setColour(palette::kInk);
      g.fillRoundedRectangle(toneButton(channel), 2.5f);
      g.setColour(palette::kCaution.withAlpha(0.85f));
      g.fillRoundedRectangle(toneButton(channel).reduced(7.0f, 3.0f), 1.0f);
    }
    faderSlot(g, fader(channel), false);
    // The label starts one pixel under the fader (y = 113) and spans the 50-pixel strip.
    label(g, "CH" + juce::String(channel + 1),
          {stripX(channel), fader(channel).getBottom() + 1.0f, 50.0f, 11.0f});
  }
  // The slot covers 120 to 240 horizontally and 129 to 143 vertically, a little inside both
  // halves.
  faderSlot(g, kCrossfaderA.getUnion(kCrossfaderB).reduced(8.0f, 3.0f), true);
  // "A" sits left of the slot at x = 100 and "B" right of it at x = 250.
  label(g, "A", kCrossfaderA.withWidth(10.0f).translated(-12.0f, 0));
  label(g, "B", kCrossfaderB.withWidth(10.0f).translated(kCrossfaderB.getWidth() + 2.0f, 0));
}

// A pulsing frame's picture: the outline of one element, nothing else.
void drawFrame(juce::Graphics &g, juce::Rectangle<float> element) {
  // The fill and 2-pixel line sit 3 pixels outside the element; a fainter 3-pixel glow sits 1.5
  // pixels further out.
  const auto outline = element.expanded(3.0f);
  g.setColour(palette::kAccent.withAlpha(0.18f));
  g.fillRoundedRectangle(outline, 5.0f);
  g.setColour(palette::kAccentBright.withAlpha(0.35f));
  g.drawRoundedRectangle(outline.expanded(1.5f), 6.0f, 3.0f);
  g.setColour(palette::kAccentBright);
  g.drawRoundedRectangle(outline, 5.0f, 2.0f);
}

void addFrame(Catalogue &catalogue, const std::string &element, juce::Rectangle<float> area) {
  // The area is captured by value, so each frame keeps its own rectangle.
  catalogue.push_back({"p32_frame_" + element, kMixerWidth, kMixerHeight,
                       [area](juce::Graphics &g, float, float) { drawFrame(g, area); }});
}

// A rotary input selector with its position marks; the USB position lit.
void drawSelectorSketch(juce::Graphics &g, juce::Point<float> centre, float radius,
                        const juce::String &name) {
  // Five marks at -2.2, -1.1, 0, 1.1 and 2.2 radians; mark 3, at 1.1, is the USB position, made
  // longer and thicker.
  constexpr int kMarks = 5;
  constexpr int kUsbMark = 3;
  for (int mark = 0; mark < kMarks; ++mark) {
    const float angle = -2.2f + 1.1f * mark;
    const bool usb = mark == kUsbMark;
    g.setColour(usb ? palette::kAccent : palette::kRouteGray);
    g.drawLine({centre.getPointOnCircumference(radius + 3.0f, angle),
                centre.getPointOnCircumference(radius + (usb ? 9.0f : 7.0f), angle)},
               usb ? 2.5f : 1.5f);
  }
  // The pointer uses the USB mark's angle, so the knob always shows USB selected.
  knob(g, centre, radius, -2.2f + 1.1f * kUsbMark, palette::kAccentBright);
  g.setColour(palette::kRouteDark);
  g.setFont(juce::Font(10.0f, juce::Font::bold));
  g.drawText(name, juce::Rectangle<float>(centre.x - 30.0f, centre.y + radius + 6.0f, 60.0f, 12.0f),
             juce::Justification::centred, false);
  g.setColour(palette::kAccent);
  // The "USB" text is centred 21 pixels outside the knob, beyond the mark's 9-pixel reach.
  const auto usbLabel = centre.getPointOnCircumference(radius + 21.0f, -2.2f + 1.1f * kUsbMark);
  g.drawText("USB", juce::Rectangle<float>(usbLabel.x - 14.0f, usbLabel.y - 6.0f, 28.0f, 12.0f),
             juce::Justification::centred, false);
}

}  // namespace

void addMixerPictures(Catalogue &catalogue) {
  catalogue.push_back({"p32_mixer", kMixerWidth, kMixerHeight, drawMixer});
  // This frame covers channels 1 and 2's selectors only, while "Input" below spans all four (x 73
  // to 269).
  addFrame(catalogue, "inputselector", selector(0).getUnion(selector(1)));
  addFrame(catalogue, "Control_Tone", toneButton(0));
  addFrame(catalogue, "Control_Tone2", toneButton(1));
  addFrame(catalogue, "MIX_REC_OUT", kRecOut);
  addFrame(catalogue, "TC4", kTimecode4);
  addFrame(catalogue, "Post_CH1_Fader", fader(0));
  addFrame(catalogue, "Post_CH2_Fader", fader(1));
  addFrame(catalogue, "CH3FD", fader(2));
  addFrame(catalogue, "CH4FD", fader(3));
  addFrame(catalogue, "Cross_Fader_A", kCrossfaderA);
  addFrame(catalogue, "Cross_Fader_B", kCrossfaderB);
  addFrame(catalogue, "MIC", kMic);
  addFrame(catalogue, "AUX", kAux);
  addFrame(catalogue, "Input", selector(0).getUnion(selector(3)));
  // Two selectors for CH1 and CH2, stacked 62 pixels apart and shifted 8 pixels left of centre.
  catalogue.push_back({"p32_swichsketch", 110, 130, [](juce::Graphics &g, float w, float) {
                         drawSelectorSketch(g, {w * 0.5f - 8.0f, 30.0f}, 14.0f, "CH1");
                         drawSelectorSketch(g, {w * 0.5f - 8.0f, 92.0f}, 14.0f, "CH2");
                       }});
  catalogue.push_back({"p32_swichsketch2", 84, 64, [](juce::Graphics &g, float w, float) {
                         drawSelectorSketch(g, {w * 0.5f - 10.0f, 26.0f}, 13.0f, "CH1 / CH2");
                       }});
}

}  // namespace luma::setup::artwork
