/*
 * Draws the tab strip from end, joint and stretched body pictures that change with the selected
 * tab, and turns clicks and left/right arrows into tab changes. select only redraws, while clickAt
 * and step also tell the owner to change the page. Both do nothing while owner_.isZMXSetup() is
 * false, and otherwise also set the owner's build-number state to false.
 */
#include "Setup/views/tab_view.h"

#include "Setup/views/geometry.h"
#include "Setup/views/style.h"

namespace luma::setup {

namespace {

constexpr int kLeftEndX = 7;
constexpr int kFirstBodyX = 29;
constexpr int kBodyWidth = 90;
constexpr int kFirstJointX = 119;
constexpr int kJointStep = 112;
constexpr int kJointWidth = 22;
constexpr int kRightEndX = 567;
constexpr int kLabelHeight = 23;
constexpr int kLabelLeft[TabView::kTabCount] = {29, 143, 253, 365, 475};
constexpr const char *kLabelKeys[TabView::kTabCount] = {"Input", "Output", "FX", "Pref", "About"};
constexpr int kSelectedExtraWidth = 5;

}  // namespace

TabView::TabView(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts)
    : owner_(owner), texts_(texts) {
  left_on_ = pictures.picture("p32_tab_L_on");
  left_off_ = pictures.picture("p32_tab_L_off");
  centre_on_ = pictures.picture("p32_tab_C_on");
  centre_off_ = pictures.picture("p32_tab_C_off");
  right_on_ = pictures.picture("p32_tab_R_on");
  right_off_ = pictures.picture("p32_tab_R_off");
  leftEnd_on_ = pictures.picture("p32_tab_L-end_on");
  leftEnd_off_ = pictures.picture("p32_tab_L-end_off");
  rightEnd_on_ = pictures.picture("p32_tab_R-end_on");
  rightEnd_off_ = pictures.picture("p32_tab_R-end_off");
  setSize(kWidth, kHeight);
  setWantsKeyboardFocus(true);
}

void TabView::select(int tab) {
  select_ = tab;
  repaint();
}

std::optional<int> TabView::tabAt(int x, int selectedTab) {
  for (int i = 0; i < kTabCount; ++i) {
    // Tab i's area runs from 16 + 114·i up to 130 + 109·i, and the first match wins. With tab 0
    // selected, x = 240 falls between tab 1 (130–238) and tab 2 (from 244) and gives nothing; with
    // tab 1 selected, tab 1 reaches 243 and x = 240 hits it.
    const int right = 130 + 109 * i + (i == selectedTab ? kSelectedExtraWidth : 0);
    if (16 + 114 * i <= x && x < right) return i;
  }
  return std::nullopt;
}

void TabView::drawPiece(juce::Graphics &g, const juce::Image &piece, int x) const {
  if (!piece.isValid()) return;
  // Each piece keeps its own size and stands on the strip's bottom edge at x.
  const auto area = fromBottomLeft(x, 0, piece.getWidth(), piece.getHeight(), getHeight());
  g.drawImageAt(piece, area.getX(), area.getY());
}

// A body is the 1-pixel strip of its picture stretched over the tab.
void TabView::drawBody(juce::Graphics &g, int tab, int x) const {
  const juce::Image &body = tab == select_ ? centre_on_ : centre_off_;
  if (!body.isValid()) return;
  const auto area = fromBottomLeft(x, 0, kBodyWidth, kHeight, getHeight());
  // Only the picture's first column is read, stretched to 90 × 26.
  g.drawImage(body, area.getX(), area.getY(), area.getWidth(), area.getHeight(), 0, 0, 1,
              body.getHeight());
}

void TabView::paint(juce::Graphics &g) {
  drawPiece(g, select_ == 0 ? leftEnd_on_ : leftEnd_off_, kLeftEndX);
  drawBody(g, 0, kFirstBodyX);
  for (int i = 0; i < kTabCount - 1; ++i) {
    const int x = kFirstJointX + kJointStep * i;
    // The joint after tab i shows left_on_ when tab i + 1 is selected, right_on_ when tab i is,
    // and right_off_ otherwise. With tab 2 selected, joints 1 and 2 are the lit ones.
    const juce::Image &joint = select_ == i + 1 ? left_on_ : select_ == i ? right_on_ : right_off_;
    drawPiece(g, joint, x);
    drawBody(g, i + 1, x + kJointWidth);
  }
  drawPiece(g, select_ == kTabCount - 1 ? rightEnd_on_ : rightEnd_off_, kRightEndX);

  g.setColour(juce::Colours::black);
  g.setFont(style::systemFont(12.0f));
  for (int i = 0; i < kTabCount; ++i)
    g.drawText(texts_.text(TextTable::kCommon, kLabelKeys[i]),
               fromBottomLeft(kLabelLeft[i], 0, kBodyWidth, kLabelHeight, getHeight()),
               juce::Justification::centred, false);
}

void TabView::mouseDown(const juce::MouseEvent &event) {
  clickAt(event.getPosition().getX());
}

void TabView::step(int direction) {
  if (!owner_.isZMXSetup()) return;
  // Adding kTabCount keeps the sum positive, so left from tab 0 gives 4 and right from tab 4 gives
  // 0.
  const int tab = (select_ + direction + kTabCount) % kTabCount;
  select(tab);
  owner_.changeTab(tab);
  owner_.setBuildNumberState(false);
}

bool TabView::keyPressed(const juce::KeyPress &key) {
  // Keys with a modifier are left unconsumed.
  if (key.getModifiers().isAnyModifierKeyDown()) return false;
  if (key.getKeyCode() == juce::KeyPress::rightKey) return step(1), true;
  if (key.getKeyCode() == juce::KeyPress::leftKey) return step(-1), true;
  return false;
}

// Inside the selected tab's body, round its label, so that the tab still
// runs into the page below it.
juce::Rectangle<int> TabView::focusRingArea() const {
  return fromBottomLeft(kLabelLeft[select_], 0, kBodyWidth, kHeight, getHeight())
      .reduced(10, 9)
      .translated(getX(), getY());
}

void TabView::clickAt(int x) {
  if (!owner_.isZMXSetup()) return;
  const std::optional<int> hit = tabAt(x, select_);
  // A click on the selected tab, or in a gap, changes no page.
  if (hit && *hit != select_) {
    select(*hit);
    owner_.changeTab(*hit);
  }
  owner_.setBuildNumberState(false);
}

}  // namespace luma::setup
