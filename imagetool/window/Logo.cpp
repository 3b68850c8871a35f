/*
 * Draws the wordmark into a cleared ARGB image. The model name fills the top 62% of an inset area
 * and the caption fills the rest, both right-aligned.
 */
#include "imagetool/window/Logo.h"

#include "imagetool/window/Style.h"
#include "imagetool/window/Texts.h"

namespace luma::imagetool {

juce::Image drawLogo(int width, int height) {
  juce::Image logo(juce::Image::ARGB, width, height, true);
  juce::Graphics g(logo);
  // The inset is 10 px at the sides and 3 px at top and bottom. For the 211 x 40 logo this gives a
  // 191 x 34 area, a name 21.08 px high and a caption font of 10.2 px.
  const auto area =
      juce::Rectangle<float>(0, 0, static_cast<float>(width), static_cast<float>(height))
          .reduced(10.0f, 3.0f);
  const float nameHeight = area.getHeight() * 0.62f;
  g.setColour(style::kAccent);
  g.setFont(juce::Font(nameHeight, juce::Font::bold));
  g.drawText(text::kModelName, area.withHeight(nameHeight), juce::Justification::centredRight,
             false);
  g.setColour(juce::Colour(0xFFB4B4B4));
  g.setFont(juce::Font(area.getHeight() * 0.3f, juce::Font::plain));
  // The last argument false means a text that does not fit is not shortened with an ellipsis.
  g.drawText("IMAGE TRANSFER", area.withTrimmedTop(nameHeight), juce::Justification::centredRight,
             false);
  return logo;
}

}  // namespace luma::imagetool
