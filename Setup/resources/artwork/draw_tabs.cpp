// The tab strip's pieces. Every piece is cut from the same tab outline: a
// body with rounded shoulders that widen towards the page. The selected tab
// is light and runs into the page; the others are mid gray, so the black
// labels read on both.
#include "Setup/resources/artwork/palette.h"
#include "Setup/resources/artwork/picture_catalogue.h"

namespace luma::setup::artwork {

namespace {

constexpr float kHeight = measure::kTabHeight;
constexpr float kShoulder = 14.0f;  // horizontal run of a slanted side
constexpr float kTop = 1.0f;

// A tab whose flat top spans bodyLeft..bodyRight (piece coordinates).
juce::Path tabOutline(float bodyLeft, float bodyRight) {
  juce::Path path;
  path.startNewSubPath(bodyLeft - kShoulder, kHeight);
  path.cubicTo(bodyLeft - 6.0f, kHeight, bodyLeft - 7.0f, kTop, bodyLeft + 2.0f, kTop);
  path.lineTo(bodyRight - 2.0f, kTop);
  path.cubicTo(bodyRight + 7.0f, kTop, bodyRight + 6.0f, kHeight, bodyRight + kShoulder, kHeight);
  path.closeSubPath();
  return path;
}

void drawTab(juce::Graphics &g, float bodyLeft, float bodyRight, bool selected) {
  const juce::Path outline = tabOutline(bodyLeft, bodyRight);
  g.setGradientFill(juce::ColourGradient::vertical(
      selected ? palette::kTabOnTop : palette::kTabOffTop, kTop,
      selected ? palette::kTabOnBottom : palette::kTabOffBottom, kHeight));
  g.fillPath(outline);
  // A lit upper rim, then the dark edge along the top and the sides only.
  {
    juce::Graphics::ScopedSaveState rim(g);
    g.reduceClipRegion(juce::Rectangle<int>(-200, 0, 400, static_cast<int>(kHeight) - 1));
    g.setColour(juce::Colours::white.withAlpha(selected ? 0.9f : 0.35f));
    g.strokePath(outline, juce::PathStrokeType(1.0f),
                 juce::AffineTransform::translation(0.0f, 1.0f));
    g.setColour(palette::kTabEdge);
    g.strokePath(outline, juce::PathStrokeType(1.0f));
  }
  if (selected) {
    // The accent along the top of the selected tab.
    juce::Graphics::ScopedSaveState accent(g);
    g.reduceClipRegion(juce::Rectangle<int>(-200, 0, 400, 4));
    g.setColour(palette::kAccent);
    g.strokePath(outline, juce::PathStrokeType(2.0f),
                 juce::AffineTransform::translation(0.0f, 1.0f));
  }
}

// Which of the two tabs meeting at a joint is drawn in front.
enum class Front { kLeft, kRight };

void drawJoint(juce::Graphics &g, bool leftSelected, bool rightSelected, Front front) {
  const float width = measure::kTabJoint;
  auto left = [&] { drawTab(g, -120.0f, 0.0f, leftSelected); };
  auto right = [&] { drawTab(g, width, width + 120.0f, rightSelected); };
  if (front == Front::kLeft) {
    right();
    left();
  } else {
    left();
    right();
  }
}

}  // namespace

void addTabPictures(Catalogue &catalogue) {
  const int joint = measure::kTabJoint;
  const int height = measure::kTabHeight;
  for (const bool on : {true, false}) {
    const std::string state = on ? "on" : "off";
    catalogue.push_back({"p32_tab_C_" + state, 1, height, [on](juce::Graphics &g, float, float) {
                           drawTab(g, -120.0f, 120.0f, on);
                         }});
    catalogue.push_back(
        {"p32_tab_L-end_" + state, joint, height,
         [on](juce::Graphics &g, float w, float) { drawTab(g, w, w + 120.0f, on); }});
    catalogue.push_back({"p32_tab_R-end_" + state, joint, height,
                         [on](juce::Graphics &g, float, float) { drawTab(g, -120.0f, 0.0f, on); }});
  }
  // Joints: "L_on" leads into the selected tab, "R_on" leaves it; the two
  // "off" joints sit between unselected tabs.
  catalogue.push_back({"p32_tab_L_on", joint, height, [](juce::Graphics &g, float, float) {
                         drawJoint(g, false, true, Front::kRight);
                       }});
  catalogue.push_back({"p32_tab_R_on", joint, height, [](juce::Graphics &g, float, float) {
                         drawJoint(g, true, false, Front::kLeft);
                       }});
  catalogue.push_back({"p32_tab_L_off", joint, height, [](juce::Graphics &g, float, float) {
                         drawJoint(g, false, false, Front::kRight);
                       }});
  catalogue.push_back({"p32_tab_R_off", joint, height, [](juce::Graphics &g, float, float) {
                         drawJoint(g, false, false, Front::kLeft);
                       }});
}

}  // namespace luma::setup::artwork
