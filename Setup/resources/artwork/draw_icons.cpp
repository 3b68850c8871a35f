// The utility's icon (a platter and a fader on a dark tile, drawn at any
// size for the desktop as well) and the warning shown while no controller
// is connected.
#include "Setup/resources/artwork/palette.h"
#include "Setup/resources/artwork/picture_catalogue.h"

namespace luma::setup::artwork {

void drawToolIcon(juce::Graphics &g, float size) {
  // Coordinates are laid out on a 48-unit grid; at 48 pixels a unit is one pixel and at 96 it is
  // two, so the picture scales to any size.
  const float unit = size / 48.0f;
  const juce::Rectangle<float> tile(unit, unit, size - 2 * unit, size - 2 * unit);
  g.setGradientFill(juce::ColourGradient::vertical(palette::kPanelTop, tile.getY(), palette::kInk,
                                                   tile.getBottom()));
  g.fillRoundedRectangle(tile, 10.0f * unit);
  g.setColour(juce::Colours::black);
  // The outline never drops below one pixel at small sizes.
  g.drawRoundedRectangle(tile, 10.0f * unit, std::max(1.0f, unit));
  // The platter: grooves, the accent rim and the label.
  const juce::Rectangle<float> platter(6.0f * unit, 8.0f * unit, 30.0f * unit, 30.0f * unit);
  g.setColour(palette::kInk);
  g.fillEllipse(platter);
  g.setColour(juce::Colours::white.withAlpha(0.08f));
  // Four grooves, inset 3, 5.5, 8 and 10.5 units.
  for (float inset = 3.0f; inset < 11.0f; inset += 2.5f)
    g.drawEllipse(platter.reduced(inset * unit), 0.6f * unit);
  g.setColour(palette::kAccent);
  g.drawEllipse(platter.reduced(0.8f * unit), 1.8f * unit);
  g.setGradientFill(
      juce::ColourGradient::vertical(palette::kAccentBright, platter.getCentreY() - 5 * unit,
                                     palette::kAccentDeep, platter.getCentreY() + 5 * unit));
  g.fillEllipse(platter.withSizeKeepingCentre(10.0f * unit, 10.0f * unit));
  g.setColour(juce::Colours::white);
  g.fillEllipse(platter.withSizeKeepingCentre(2.2f * unit, 2.2f * unit));
  const auto centre = platter.getCentre();
  // A radial line from 6.5 to 13 units out, at an angle of 0.5 radians from the top.
  g.drawLine({centre.getPointOnCircumference(6.5f * unit, 0.5f),
              centre.getPointOnCircumference(13.0f * unit, 0.5f)},
             1.4f * unit);
  // The fader beside it.
  const juce::Rectangle<float> slot(39.5f * unit, 9.0f * unit, 2.0f * unit, 29.0f * unit);
  g.setColour(palette::kInk);
  g.fillRoundedRectangle(slot, unit);
  const juce::Rectangle<float> cap(37.0f * unit, 24.0f * unit, 7.0f * unit, 5.0f * unit);
  g.setColour(juce::Colour(0xff8a919c));
  g.fillRoundedRectangle(cap, unit);
  g.setColour(juce::Colours::white);
  g.fillRect(cap.withSizeKeepingCentre(cap.getWidth() - 2 * unit, 0.9f * unit));
}

namespace {

void drawCaution(juce::Graphics &g, float w, float h) {
  juce::Path triangle;
  // Apex at the top centre and base 2.5 pixels above the bottom; the corners are then rounded.
  triangle.addTriangle(w * 0.5f, 2.0f, w - 1.5f, h - 2.5f, 1.5f, h - 2.5f);
  triangle = triangle.createPathWithRoundedCorners(2.5f);
  g.setGradientFill(
      juce::ColourGradient::vertical(palette::kCaution, 2.0f, palette::kCautionDeep, h));
  g.fillPath(triangle);
  g.setColour(palette::kInk.withAlpha(0.7f));
  g.strokePath(triangle, juce::PathStrokeType(1.0f));
  g.setColour(palette::kInk);
  // The exclamation bar spans the middle third of the height, and its dot sits at 73 percent.
  g.fillRoundedRectangle(w * 0.5f - 1.5f, h * 0.33f, 3.0f, h * 0.33f, 1.5f);
  g.fillEllipse(w * 0.5f - 1.8f, h * 0.73f, 3.6f, 3.6f);
}

}  // namespace

void addIconPictures(Catalogue &catalogue) {
  // The icon takes the picture's width as its size for both axes.
  catalogue.push_back(
      {"p32_tool-icon", 48, 48, [](juce::Graphics &g, float w, float) { drawToolIcon(g, w); }});
  catalogue.push_back({"p32_caution_connect", 24, 24, drawCaution});
}

}  // namespace luma::setup::artwork
