/*
 * Builds the FX page's controls and places each one from a bottom-left rectangle, which place()
 * converts to JUCE's top-left coordinates with the page height. Popup index i gets channel
 * kFilterPopup + i: index 0 is the filter and index i ≥ 1 is slot i − 1. The filter has one slider
 * as item 2, and each of the six slots has sliders 1–3 and a Q5 and a smoothing switch. The page's
 * setters look up their target by channel, item or slot and do nothing when it does not exist. The
 * save question covers the whole page while it is open, and paint() draws the frames of the
 * hovered slots.
 */
#include "Setup/window/effect_controls.h"

#include "Setup/pages/effect_page.h"
#include "Setup/views/back_view.h"
#include "Setup/views/geometry.h"
#include "Setup/views/keyboard.h"
#include "Setup/views/style.h"

namespace luma::setup {

namespace {

// Layout from the bottom left of the window, on the texts the background
// draws: "FILTER" at y 640 with its pop-up and slider on that row, "BEAT
// EFFECTS" 78 lower on the first slot row, and per slot row the "Q5 MODE"
// and "SMOOTHING" texts at x 145, 300 and 455 with the switches left of
// them.
const juce::Rectangle<int> kFilterPopupPlace{122, 638, 142, 20};
const juce::Rectangle<int> kFilterSliderPlace{300, 630, 282, EffectSliderBlock::kHeight};
constexpr int kColumnX[3] = {128, 284, 440};
constexpr int kColumnWidth = 142;
constexpr int kPopupHeight = 20;
// Row 0 (slots 0–2) has its popup at y 560 and row 1 (slots 3–5) at y 370; y grows upward from the
// bottom.
constexpr int kRowPopupY[2] = {560, 370};
constexpr int kSliderGap = 2;
constexpr int kBelowPopup = 6;
constexpr int kQ5TextY[2] = {426, 236};
constexpr int kSmoothingTextY[2] = {406, 216};
constexpr int kSwitchX[3] = {125, 280, 435};
constexpr int kSwitchWidth = 120;  // the picture and its text
constexpr int kSwitchHeight = 18;
constexpr int kSwitchTextX = 20;  // the text after the picture
constexpr int kBankButtonY = 36;
constexpr int kBankButtonHeight = 28;
constexpr int kAreaMargin = 8;
const juce::Colour kFrameColour = style::kConnected;

// Slots run left to right and then down, so slot 4 is in row 1, column 1.
int rowOf(int slot) {
  return slot / 3;
}
int columnOf(int slot) {
  return slot % 3;
}

juce::Rectangle<int> popupPlace(int slot) {
  return {kColumnX[columnOf(slot)], kRowPopupY[rowOf(slot)], kColumnWidth, kPopupHeight};
}

// Sliders stack downward from 6 below the popup with a 2-pixel gap. In row 0 item 1's bottom is
// 554 − 34 = 520, item 2's is 554 − 68 − 2 = 484 and item 3's is 554 − 102 − 4 = 448, so each
// block ends 2 below the one above it.
juce::Rectangle<int> sliderPlace(int slot, int item) {
  const int top = kRowPopupY[rowOf(slot)] - kBelowPopup;
  const int y = top - item * EffectSliderBlock::kHeight - (item - 1) * kSliderGap;
  return {kColumnX[columnOf(slot)], y, kColumnWidth, EffectSliderBlock::kHeight};
}

// The switch sits one pixel below its text's y, so its 18-pixel height covers the line of text the
// background draws.
juce::Rectangle<int> switchPlace(EffectSwitch which, int slot) {
  const int textY =
      which == EffectSwitch::kQ5 ? kQ5TextY[rowOf(slot)] : kSmoothingTextY[rowOf(slot)];
  return {kSwitchX[columnOf(slot)], textY - 1, kSwitchWidth, kSwitchHeight};
}

// The slot's pop-up, sliders and switches with a margin.
juce::Rectangle<int> areaPlace(int slot) {
  const int bottom = kSmoothingTextY[rowOf(slot)] - kAreaMargin;
  const int top = kRowPopupY[rowOf(slot)] + kPopupHeight + kAreaMargin;
  return {kColumnX[columnOf(slot)] - 7, bottom, kColumnWidth + 14, top - bottom};
}

// Row 0 of switches_ holds the Q5 switches; any other switch goes in row 1.
size_t switchIndex(EffectSwitch which) {
  return which == EffectSwitch::kQ5 ? 0 : 1;
}

}  // namespace

// A switch's picture and its text ("Q5Mode", "SMOOTHING"); a click on
// either asks the page. The text of a switch the effect does not offer is
// drawn in the unavailable style.
class EffectControls::SwitchButton : public juce::Component {
 public:
  // A switch starts enabled with the "P32_radiobtn_off" picture until the page calls show().
  SwitchButton(EffectActions &actions, const PictureSource &pictures, const TextSource &texts,
               EffectSwitch which, int slot)
      : actions_(actions),
        pictures_(pictures),
        text_(texts.text(TextTable::kCommon,
                         which == EffectSwitch::kQ5 ? "Q5Mode" : "SMOOTHING")),
        which_(which),
        slot_(slot) {
    setOpaque(false);
    setWantsKeyboardFocus(true);
    show("P32_radiobtn_off", true);
  }

  void show(const std::string &picture, bool enabled) {
    // The picture name is kept as given so that pictureName() can report which state is shown.
    picture_ = pictures_.picture(juce::String::fromUTF8(picture.c_str()));
    name_ = picture;
    enabled_ = enabled;
    setMouseCursor(enabled ? juce::MouseCursor::PointingHandCursor
                           : juce::MouseCursor::NormalCursor);
    repaint();
  }
  const std::string &pictureName() const { return name_; }

  void paint(juce::Graphics &g) override {
    // The picture sits at the left, centred vertically; if the lookup gave no valid image, only
    // the text is drawn.
    if (picture_.isValid()) g.drawImageAt(picture_, 0, (getHeight() - picture_.getHeight()) / 2);
    g.setColour(enabled_ ? style::kPlainText : style::kUnavailableText);
    g.setFont(enabled_ ? style::systemFont(12.0f) : style::unavailableFont(12.0f));
    g.drawText(text_, getLocalBounds().withTrimmedLeft(kSwitchTextX),
               juce::Justification::centredLeft, true);
  }
  // A release outside the switch does nothing, so dragging off it cancels the click.
  void mouseUp(const juce::MouseEvent &event) override {
    if (enabled_ && getLocalBounds().contains(event.getPosition()))
      actions_.effectSwitchClicked(which_, slot_);
  }
  // A press key is consumed even while the switch is disabled, so it never reaches the parent;
  // other keys return false and pass on.
  bool keyPressed(const juce::KeyPress &key) override {
    if (!isPressKey(key)) return false;
    if (enabled_) actions_.effectSwitchClicked(which_, slot_);
    return true;
  }

 private:
  EffectActions &actions_;
  const PictureSource &pictures_;
  juce::String text_;
  EffectSwitch which_;
  int slot_;
  juce::Image picture_;
  std::string name_;
  bool enabled_ = true;
};

EffectControls::EffectControls(ViewOwner &owner, EffectActions &actions,
                               const PictureSource &pictures, const TextSource &texts,
                               const PopupEntries &entries)
    : owner_(owner), actions_(actions), pictures_(pictures), texts_(texts) {
  setOpaque(false);
  setSize(BackView::kWidth, BackView::kHeight);
  // The seven popups are created first, so the filter's popup is index 0.
  for (size_t i = 0; i < popups_.size(); ++i) {
    const int channel = kFilterPopup + static_cast<int>(i);
    popups_[i] = std::make_unique<PulldownView>(owner, pictures, texts, entries);
    popups_[i]->setChannel(channel, 0);
    place(*popups_[i], i == 0 ? kFilterPopupPlace : popupPlace(static_cast<int>(i) - 1));
  }
  filterSlider_ =
      std::make_unique<EffectSliderBlock>(owner, pictures, texts, actions, kFilterPopup, 2);
  place(*filterSlider_, kFilterSliderPlace);
  for (int slot = 0; slot < 6; ++slot) {
    for (int item = 1; item <= 3; ++item) {
      auto &block = slotSliders_[static_cast<size_t>(slot)][static_cast<size_t>(item - 1)];
      block = std::make_unique<EffectSliderBlock>(owner, pictures, texts, actions,
                                                  kFirstEffectPopup + slot, item);
      place(*block, sliderPlace(slot, item));
    }
    for (const EffectSwitch which : {EffectSwitch::kQ5, EffectSwitch::kSmoothing}) {
      auto &button = switches_[switchIndex(which)][static_cast<size_t>(slot)];
      button = std::make_unique<SwitchButton>(actions, pictures, texts, which, slot);
      place(*button, switchPlace(which, slot));
    }
    auto &area = areas_[static_cast<size_t>(slot)];
    area = std::make_unique<EffectRectView>(owner, pictures, texts, slot);
    place(*area, areaPlace(slot));
  }
  for (int index = 0; index < 3; ++index) {
    auto &button = bankButtons_[static_cast<size_t>(index)];
    button = std::make_unique<BankButton>(owner, pictures, texts, index);
    place(*button, {kColumnX[index], kBankButtonY, kColumnWidth, kBankButtonHeight});
  }
  // This must run after every child exists, because setFocusOrder() dereferences each of them.
  setFocusOrder();
}

// Tab goes through the filter, then slot by slot (its list, its three
// sliders, its two switches), then the bank buttons.
void EffectControls::setFocusOrder() {
  // The orders run from 1 to 41: the filter's two, then six per slot, then the three bank buttons.
  int order = 0;
  popups_[0]->setExplicitFocusOrder(++order);
  filterSlider_->setExplicitFocusOrder(++order);
  for (size_t slot = 0; slot < 6; ++slot) {
    popups_[slot + 1]->setExplicitFocusOrder(++order);
    for (auto &block : slotSliders_[slot]) block->setExplicitFocusOrder(++order);
    // switches_ is indexed by kind first, so each slot's Q5 switch comes before its smoothing
    // switch.
    for (auto &row : switches_) row[slot]->setExplicitFocusOrder(++order);
  }
  for (auto &button : bankButtons_) button->setExplicitFocusOrder(++order);
}

EffectControls::~EffectControls() = default;

void EffectControls::place(juce::Component &child, juce::Rectangle<int> bottomLeft) {
  addAndMakeVisible(child);
  child.setBounds(fromBottomLeft(bottomLeft.getX(), bottomLeft.getY(), bottomLeft.getWidth(),
                                 bottomLeft.getHeight(), BackView::kHeight));
}

PulldownView *EffectControls::popup(int channel) {
  // Channels outside kFilterPopup..kLastEffectPopup give null rather than an out-of-range index.
  if (channel < kFilterPopup || channel > kLastEffectPopup) return nullptr;
  return popups_[static_cast<size_t>(channel - kFilterPopup)].get();
}

EffectSliderBlock *EffectControls::sliderBlock(int channel, int item) {
  // For the filter channel only item 2 exists, and the setters below ignore the null result for
  // other items.
  if (channel == kFilterPopup) return item == 2 ? filterSlider_.get() : nullptr;
  const int slot = channel - kFirstEffectPopup;
  if (slot < 0 || slot >= 6 || item < 1 || item > 3) return nullptr;
  return slotSliders_[static_cast<size_t>(slot)][static_cast<size_t>(item - 1)].get();
}

void EffectControls::setSliderRange(int channel, int item, SliderRange range) {
  if (auto *block = sliderBlock(channel, item)) block->setRange(range);
}

void EffectControls::setSliderValue(int channel, int item, int value) {
  if (auto *block = sliderBlock(channel, item)) block->setValue(value);
}

void EffectControls::enableSlider(int channel, int item, bool enabled) {
  if (auto *block = sliderBlock(channel, item)) block->setEnabledState(enabled);
}

void EffectControls::showSwitch(EffectSwitch which, int slot, const std::string &picture,
                                bool enabled) {
  // An out-of-range slot is ignored, as in showEffectFrame().
  if (slot < 0 || slot >= 6) return;
  switches_[switchIndex(which)][static_cast<size_t>(slot)]->show(picture, enabled);
}

void EffectControls::setSliderLabel(int channel, int item, SliderLabel label,
                                    const std::optional<std::string> &text, bool shown) {
  if (auto *block = sliderBlock(channel, item)) block->setLabel(label, text, shown);
}

void EffectControls::showEffectFrame(int slot, bool shown) {
  // When the state is unchanged nothing repaints, so repeated hover reports cost nothing.
  if (slot < 0 || slot >= 6 || framed_[static_cast<size_t>(slot)] == shown) return;
  framed_[static_cast<size_t>(slot)] = shown;
  const auto place = areaPlace(slot);
  repaint(fromBottomLeft(place.getX(), place.getY(), place.getWidth(), place.getHeight(),
                         BackView::kHeight));
}

void EffectControls::openSaveQuestion(const std::array<std::string, 3> &buttons) {
  // Assigning a new question destroys any question still open; its answer callback passes the
  // button index on to the page.
  question_ = std::make_unique<SaveQuestionView>(
      pictures_, texts_, buttons, [this](int button) { actions_.saveQuestionAnswered(button); });
  addAndMakeVisible(*question_);
  // The question covers the whole page and comes to the front, so it takes every click;
  // focusDefault() only runs once the question is on screen.
  question_->setBounds(getLocalBounds());
  question_->toFront(false);
  if (question_->isShowing()) question_->focusDefault();
}

// The question may be the component whose click led here; JUCE lets a
// component be deleted from inside its own mouse callback.
// The keyboard focus goes back to SAVE.
void EffectControls::closeSaveQuestion() {
  // Whether the question had focus must be read before reset() deletes it.
  const bool hadFocus = question_ != nullptr && question_->hasKeyboardFocus(true);
  question_.reset();
  BankButton &save = *bankButtons_[static_cast<size_t>(kSaveBankButton)];
  // Focus moves to SAVE only if the question held it, so closing the question never takes focus
  // from another control.
  if (hadFocus && save.isShowing()) save.grabKeyboardFocus();
}

void EffectControls::mouseDown(const juce::MouseEvent &) {
  // -1 closes whichever pull-down list is open, and the caution closes as well.
  owner_.setPulldownMenu(-1);
  owner_.closeCaution();
}

// The tab strip above the page stays clickable unless the question is open.
bool EffectControls::hitTest(int, int y) {
  // While the question is open every point hits this component; otherwise clicks in the band above
  // kTabBandHeight pass through to the tab strip behind it.
  return question_ != nullptr || y >= BackView::kTabBandHeight;
}

void EffectControls::paint(juce::Graphics &g) {
  for (int slot = 0; slot < 6; ++slot) {
    if (!framed_[static_cast<size_t>(slot)]) continue;
    const auto place = areaPlace(slot);
    // The frame is the slot's area inset by 2 pixels, filled at 8% alpha and outlined 1.5 pixels
    // wide.
    const auto frame = fromBottomLeft(place.getX(), place.getY(), place.getWidth(),
                                      place.getHeight(), BackView::kHeight)
                           .toFloat()
                           .reduced(2.0f);
    g.setColour(kFrameColour.withAlpha(0.08f));
    g.fillRoundedRectangle(frame, 6.0f);
    g.setColour(kFrameColour);
    g.drawRoundedRectangle(frame, 6.0f, 1.5f);
  }
}

}  // namespace luma::setup
