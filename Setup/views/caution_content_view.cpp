/*
 * Draws the routing caution's contents from the bottom-left-measured layout, converted with the
 * view's height. First come the shadow frame, the outlined translucent panel and the switch
 * sketch, then the library's warning. The warning is fetched once in the constructor and set at
 * the largest size that fits its box.
 */
#include "Setup/views/caution_content_view.h"

#include <cstdint>

#include "Setup/binding/wrappers.h"
#include "Setup/views/geometry.h"
#include "Setup/views/style.h"
#include "Setup/views/text_wrap.h"

namespace luma::setup {
namespace {

// Passed as the language argument of the warning call.
constexpr uint32_t kUserLanguage = 99;

}  // namespace

std::optional<juce::String> routingWarningText(int channel, int warning, int result) {
  const char *text = nullptr;
  const auto answer = setup::VLT_GetWarningTextForSetUSBAudioInput(
      kSetupProductId, static_cast<uint32_t>(channel), static_cast<uint32_t>(result), kUserLanguage,
      &text, static_cast<uint32_t>(warning));
  // On a failed call or a null text, the caution shows only its frame, panel and sketch.
  if (answer != VLT_RESULT_SUCCESS || text == nullptr) return std::nullopt;
  return juce::String::fromUTF8(text);
}

CautionContentView::CautionContentView(const PictureSource &pictures, int channel, int warning,
                                       int result)
    : frame_(pictures),
      sketch_(pictures.picture("p32_swichsketch2")),
      text_(routingWarningText(channel, warning, result)) {
  setOpaque(false);
  // The view never takes clicks, so they reach CautionView, which closes the caution.
  setInterceptsMouseClicks(false, false);
}

void CautionContentView::paint(juce::Graphics &g) {
  const int h = getHeight();
  frame_.draw(g, getLocalBounds());

  const auto panel = fromBottomLeft(15, 20, 388, 110, h);
  g.setColour(style::kListBody.withAlpha(style::kCautionPanelOpacity));
  g.fillRect(panel);
  g.setColour(style::kListOutline);
  g.drawRect(panel, 1);

  if (sketch_.isValid()) {
    const auto place = fromBottomLeft(28, 54, sketch_.getWidth(), sketch_.getHeight(), h);
    g.drawImageAt(sketch_, place.getX(), place.getY());
  }
  if (!text_) return;
  // The text stays inside its box: a long one is set smaller until it fits.
  const auto area = fromBottomLeft(122, 26, 262, 95, h).toFloat();
  juce::TextLayout layout;
  // The sizes tried are 12, 11.5, and so on down to 9 points, and the first layout that fits is
  // kept. If even 9 points is too tall, that layout is drawn anyway. The text is pre-wrapped 2
  // pixels narrower than the box.
  for (float points = 12.0f; points >= 9.0f; points -= 0.5f) {
    const auto font = style::systemFont(points);
    juce::AttributedString warning;
    warning.setWordWrap(juce::AttributedString::byWord);
    warning.append(wrapText(*text_, font, area.getWidth() - 2.0f), font, style::kNoteText);
    layout.createLayout(warning, area.getWidth());
    if (layout.getHeight() <= area.getHeight()) break;
  }
  layout.draw(g, area);
}

}  // namespace luma::setup
