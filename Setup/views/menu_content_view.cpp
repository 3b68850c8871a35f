/*
 * Paints a pop-up list in layers, each over the last: the shadow frame across the whole bounds,
 * the body with its outline and highlight band, the check mark beside the current value, then each
 * entry's text. Rows are placed by listRowBottom in bottom-left coordinates and turned into
 * top-left ones by fromBottomLeft, so entry 0 is the top row. The list window moves the highlight
 * through setSelect, which repaints. The certify level only changes the colour of the control tone
 * entry.
 */
#include "Setup/views/menu_content_view.h"

#include "Setup/views/geometry.h"
#include "Setup/views/menu_geometry.h"
#include "Setup/views/style.h"

namespace luma::setup {
namespace {

constexpr int kBodyLeft = 15;
constexpr float kEntryFontPoints = 12.0f;

// The output level and MIDI channel lists start their texts further right.
int entryTextLeft(int mode) {
  return (mode == kOutputLevelPopup || mode == kMidiChannelPopup) ? 43 : 36;
}

}  // namespace

MenuContentView::MenuContentView(const PictureSource &pictures, const PopupEntries &entries,
                                 int mode, int current, int entryCount, int certifyLevel)
    : entries_(entries),
      frame_(pictures),
      checkNormal_(pictures.picture("p32_pldwn_check_normal")),
      checkFocus_(pictures.picture("p32_pldwn_check_focus")),
      mode_(mode),
      check_(current),
      entryCount_(entryCount),
      certifyLevel_(certifyLevel) {
  setOpaque(false);
  setInterceptsMouseClicks(false, false);
}

void MenuContentView::setSelect(int entry) {
  select_ = entry;
  repaint();
}

void MenuContentView::paint(juce::Graphics &g) {
  frame_.draw(g, getLocalBounds());
  drawBody(g);
  drawCheckMark(g);
  for (int entry = 0; entry < entryCount_; ++entry) drawEntry(g, entry);
}

void MenuContentView::drawBody(juce::Graphics &g) const {
  const int w = getWidth(), h = getHeight();
  // The body is inset 15 pixels at the left and right, 20 at the bottom and 1 at the top; in a
  // list 200 wide and 85 high it covers x 15 to 185 and y 20 to 84 from the bottom.
  const auto body = fromBottomLeft(kBodyLeft, 20, w - 30, h - 21, h);
  g.setColour(style::kListBody);
  g.fillRect(body);
  g.setColour(style::kListOutline);
  g.drawRect(body, 1);
  // A select of -1, or any index outside the list, draws no highlight band.
  if (select_ >= 0 && select_ < entryCount_) {
    g.setColour(style::kListHighlight);
    g.fillRect(
        fromBottomLeft(kBodyLeft, listRowBottom(select_, entryCount_), w - 30, kListRowHeight, h));
  }
}

void MenuContentView::drawCheckMark(juce::Graphics &g) const {
  // A current value outside the list, such as -1, shows no check mark; the focus picture is used
  // only when the checked entry is also the highlighted one.
  if (check_ < 0 || check_ >= entryCount_) return;
  const auto &mark = (check_ == select_) ? checkFocus_ : checkNormal_;
  if (!mark.isValid()) return;
  const auto place = fromBottomLeft(kBodyLeft, listRowBottom(check_, entryCount_), mark.getWidth(),
                                    mark.getHeight(), getHeight());
  g.drawImageAt(mark, place.getX(), place.getY());
}

void MenuContentView::drawEntry(juce::Graphics &g, int entry) const {
  const auto text = entries_.text(mode_, entry);
  if (!text) return;
  const auto font = style::systemFont(kEntryFontPoints);
  const int left = entryTextLeft(mode_);
  const int lineHeight = static_cast<int>(std::ceil(font.getHeight()));
  // The text's line starts 2 pixels above its row's bottom and ends kBodyLeft pixels short of the
  // right edge, where drawText clips it.
  const auto place = fromBottomLeft(left, listRowBottom(entry, entryCount_) + 2,
                                    getWidth() - left - kBodyLeft, lineHeight, getHeight());
  g.setColour(entryColour(entry));
  g.setFont(font);
  g.drawText(*text, place, juce::Justification::centredLeft, true);
}

juce::Colour MenuContentView::entryColour(int entry) const {
  const bool highlighted = entry == select_;
  // Only entry 0 of the first two send channels can be drawn unavailable, with its own colour when
  // it is also highlighted.
  if (entry == 0 && isUnavailableControlTone(mode_, entry, certifyLevel_))
    return highlighted ? style::kListHighlightedUnavailableText : style::kUnavailableEntryText;
  return highlighted ? style::kListHighlightedText : style::kListText;
}

}  // namespace luma::setup
