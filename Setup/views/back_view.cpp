#include "Setup/views/back_view.h"

#include "Setup/binding/wrappers.h"
#include "Setup/views/geometry.h"
#include "Setup/views/preference_layout.h"
#include "Setup/views/routing_layout.h"
#include "Setup/views/style.h"
#include "Setup/views/text_wrap.h"

namespace luma::setup {

namespace {

constexpr TextTable C = TextTable::kCommon;
constexpr TextTable L = TextTable::kLocalizable;
constexpr int kLineHeight = 16;
constexpr int kLineWidth = 260;
constexpr int kSecondLineStep = 15;

// A note is drawn into its box from the box's bottom; a hanging note from
// its top.
enum class Look { kHeading, kPlain, kUpperDeck, kNote, kHangingNote };

}  // namespace

// One text of a page at (x, y) from the bottom left. A note is drawn into
// its box. A second line, when its key has a text, goes 15 pixels lower;
// when it has none, the later flowing labels move up to close the gap.
struct BackView::Label {
  const char *key;
  TextTable table;
  int x;
  int y;
  Look look = Look::kPlain;
  const char *secondKey = nullptr;
  int boxWidth = 0;
  int boxHeight = 0;
  bool flows = false;
  int lineWidth = 0;  // 0: the pages' usual line width
};

namespace {

using Label = BackView::Label;

// The deck labels stand left of the notes (x 60), which hang below the
// pages' last rows.
constexpr int kDeckX = 12;
constexpr int kUsbX = 322;
constexpr int kChannelX = 410;
constexpr int kNoteWidth = 220;
constexpr int kNoteHeight = 80;

using routing::rowY;

// A note's box, hanging from just below row `lastRow`.
constexpr int noteBottomBelow(int lastRow) {
  return rowY(lastRow) - routing::kNoteGap - kNoteHeight;
}

// Input page.
const Label kInputLabels[] = {
    {"PC Output", C, 48, routing::kHeadingY, Look::kHeading},
    {"MIXER Input", C, 390, routing::kHeadingY, Look::kHeading},
    {"DECK 1", C, kDeckX, rowY(0)},
    {"DECK 2", C, kDeckX, rowY(1)},
    {"DECK 3", C, kDeckX, rowY(2)},
    {"DECK 4", C, kDeckX, rowY(3)},
    {"DECK 5", C, kDeckX, rowY(4)},
    {"DECK 6", C, kDeckX, rowY(5), Look::kUpperDeck},
    {"DECK 7", C, kDeckX, rowY(6), Look::kUpperDeck},
    {"USB1", C, kUsbX, rowY(0)},
    {"USB2", C, kUsbX, rowY(1)},
    {"USB3", C, kUsbX, rowY(2)},
    {"USB4", C, kUsbX, rowY(3)},
    {"USB5", C, kUsbX, rowY(4)},
    {"USB6", C, kUsbX, rowY(5)},
    {"USB7", C, kUsbX, rowY(6)},
    {"CH 1", C, kChannelX, rowY(0)},
    {"CH 2", C, kChannelX, rowY(1)},
    {"CH 3", C, kChannelX, rowY(2)},
    {"CH 4", C, kChannelX, rowY(3)},
    {"CH 5", C, kChannelX, rowY(4)},
    {"CH 6", C, kChannelX, rowY(5)},
    {"CH 7", C, kChannelX, rowY(6)},
    {"WARNING_MIXER_OUT", L, 330, noteBottomBelow(6), Look::kHangingNote, nullptr, kNoteWidth,
     kNoteHeight},
    {"WARNING_OUT", L, 60, noteBottomBelow(6), Look::kHangingNote, nullptr, kNoteWidth,
     kNoteHeight},
};

// Output page.
const Label kOutputLabels[] = {
    {"PC Input", C, 48, routing::kHeadingY, Look::kHeading},
    {"MIXER Output", C, 390, routing::kHeadingY, Look::kHeading},
    {"USB Level", C, 390, routing::kOutputLevelHeadingY, Look::kHeading},
    {"DECK 1", C, kDeckX, rowY(0)},
    {"DECK 2", C, kDeckX, rowY(1)},
    {"DECK 3_OUT", C, kDeckX, rowY(2)},
    {"DECK 4_OUT", C, kDeckX, rowY(3), Look::kUpperDeck},
    {"DECK 5_OUT", C, kDeckX, rowY(4), Look::kUpperDeck},
    {"USB1", C, kUsbX, rowY(0)},
    {"USB2", C, kUsbX, rowY(1)},
    {"USB3", C, kUsbX, rowY(2)},
    {"USB4", C, kUsbX, rowY(3)},
    {"USB5", C, kUsbX, rowY(4)},
    // Where the never shown pop-ups of send channels 4 and 5 would stand.
    {"DECK 4_OUT", C, routing::kPopupX + 3, rowY(3)},
    {"DECK 5_OUT", C, routing::kPopupX + 3, rowY(4)},
    {"WARNING_IN", L, 60, noteBottomBelow(4), Look::kHangingNote, nullptr, kNoteWidth, kNoteHeight},
};

// FX page (the first block is placed by drawEffectPage): the filter row,
// the two rows of three effect slots (their "Q5 MODE" and "SMOOTHING"
// switches draw their own texts, as available or not) and the two notes,
// whose lines run the width of the page.
constexpr int kEffectNoteWidth = 480;
const Label kEffectLabels[] = {
    {"FXFilter", C, 28, 640, Look::kHeading},
    {"FXBeatEffect", C, 20, 562, Look::kHeading},
    {"FXTabHold", L, 120, 170, Look::kNote, "FXTabHold2", 0, 0, true, kEffectNoteWidth},
    {"FXTabSmoothing", L, 120, 120, Look::kNote, "FXTabSmoothing2", 0, 0, true, kEffectNoteWidth},
};

// Pref page: headings at x 33, option texts at x 54 beside their boxes,
// on the rows the page's controls share (preference_layout.h); they move
// up as the controls do when an optional second line has no text. Lines
// reach the page's right margin, a pair's first text its second button.
constexpr Label prefLine(const char *key, TextTable table, int x, int y, Look look = Look::kPlain,
                         const char *secondKey = nullptr) {
  Label label{key, table, x, y, look, secondKey};
  label.lineWidth = prefs::kTextRight - x;
  label.flows = true;
  return label;
}
constexpr Label firstOfPair(const char *key, int y) {
  Label label{key, L, prefs::kOptionX - 1, y};
  label.lineWidth = prefs::kFirstRadioTextWidth;
  label.flows = true;
  return label;
}
constexpr int kCutLagLabelY = prefs::kCutLagSliderY + (prefs::kSliderHeight - kLineHeight) / 2;

const Label kPreferenceLabels[] = {
    prefLine("4BeatButton", L, prefs::kHeadingX, prefs::kFourBeatHeadingY, Look::kHeading),
    prefLine("4BeatCheckButton", L, prefs::kOptionX, prefs::kFourBeatBoxY, Look::kPlain,
             "4BeatCheckButton2"),
    {"4BeatCaution", L, prefs::kOptionX, prefs::kCautionY, Look::kNote, nullptr,
     prefs::kCautionWidth, prefs::kCautionHeight, true},
    prefLine("PadModeOpt", L, prefs::kHeadingX, prefs::kPadHeadingY, Look::kHeading),
    prefLine("PadModeCheckBtn", L, prefs::kOptionX, prefs::kPadBoxY, Look::kPlain,
             "PadModeCheckBtn2"),
    prefLine("SelectTimeMode", L, prefs::kHeadingX, prefs::kTimeHeadingY, Look::kHeading),
    firstOfPair("TimeElapsed", prefs::kTimeRowY),
    prefLine("TimeRemain", L, prefs::kSecondRadioX, prefs::kTimeRowY),
    prefLine("VirtualDeckMode", C, prefs::kHeadingX, prefs::kDeckHeadingY, Look::kHeading),
    prefLine("HotCueCntDwnBtn", L, prefs::kOptionX, prefs::kHotCueBoxY),
    prefLine("CrossFaderRange", L, prefs::kHeadingX, prefs::kCrossfaderHeadingY, Look::kHeading),
    {"0", L, prefs::kSliderMinLabelX, kCutLagLabelY, Look::kPlain, nullptr, 0, 0, true},
    {"52", L, prefs::kSliderMaxLabelX, kCutLagLabelY, Look::kPlain, nullptr, 0, 0, true},
    prefLine("OperationCrossfader", L, prefs::kCurveTextX, prefs::kCurveTextY, Look::kPlain,
             "OperationCrossfader2"),
    prefLine("RpmButtonMode", L, prefs::kHeadingX, prefs::kRpmHeadingY, Look::kHeading),
    firstOfPair("RpmInstant", prefs::kRpmRowY),
    prefLine("RpmLongPress", L, prefs::kSecondRadioX, prefs::kRpmRowY),
    prefLine("SlowSpeedStabilizer", C, prefs::kHeadingX, prefs::kSlowSpeedHeadingY, Look::kHeading),
    prefLine("SlowSpeedStabilizerOn", L, prefs::kOptionX, prefs::kSlowSpeedBoxY),
    prefLine("DJLogoMode", C, prefs::kHeadingX, prefs::kLogoHeadingY, Look::kHeading),
};

// About page rows.
constexpr int kPackageRowY = 437;
constexpr int kUtilityRowY = 421;
constexpr int kFrameworkRowY = 405;
constexpr int kFirmwareRowY = 357;
constexpr int kSeparatorY = 385;

// A page text from its table, or from the other table when its own has
// none (the Pref page's keys are named in both).
std::optional<juce::String> lookUp(const TextSource &texts, TextTable table, const char *key) {
  if (auto text = texts.find(table, key)) return text;
  return texts.find(table == C ? L : C, key);
}

juce::String formatted(const juce::String &format, const juce::String &value) {
  if (format.contains("%@")) return format.replace("%@", value);
  return format + " " + value;
}

}  // namespace

BackView::BackView(const PictureSource &pictures, const TextSource &texts,
                   std::string appDeviceName)
    : pictures_(pictures), texts_(texts), appDeviceName_(std::move(appDeviceName)) {
  icon_ = pictures.picture("p32_tool-icon");
  switchSketch_ = pictures.picture("p32_swichsketch");
  setSize(kWidth, kHeight);
  setWantsKeyboardFocus(true);
}

void BackView::setOwner(ViewOwner &owner) {
  owner_ = &owner;
  versions_ = readVersionTexts();
  firmVersion_ = 0;
  if (owner.ifConnected()) VLT_GetFirmwareVersionIndex(kSetupProductId, &firmVersion_);
}

void BackView::setTab(int page) {
  page_ = page;
  repaint();
}

juce::Colour BackView::headingColour() const {
  return page_ <= 1 ? style::kHeadingOnRoutingPages : style::kHeading;
}

void BackView::drawText(juce::Graphics &g, const juce::String &text,
                        juce::Rectangle<int> bottomLeftBox, juce::Colour colour, bool note,
                        bool hanging) const {
  g.setColour(colour);
  g.setFont(colour == style::kUnavailableText ? style::unavailableFont(12.0f)
                                              : style::systemFont(12.0f));
  const auto box = fromBottomLeft(bottomLeftBox.getX(), bottomLeftBox.getY(),
                                  bottomLeftBox.getWidth(), bottomLeftBox.getHeight(), getHeight());
  if (!note) {
    g.drawText(text, box, juce::Justification::centredLeft, false);
    return;
  }
  juce::AttributedString attributed;
  // A little narrower than the box, so the layout keeps these lines.
  const auto font = style::systemFont(12.0f);
  attributed.append(wrapText(text, font, static_cast<float>(box.getWidth() - 2)), font, colour);
  attributed.setLineSpacing(style::kNoteLineHeight - style::systemFont(12.0f).getHeight());
  attributed.setJustification(hanging ? juce::Justification::topLeft
                                      : juce::Justification::bottomLeft);
  attributed.draw(g, box.toFloat());
}

void BackView::drawLabel(juce::Graphics &g, const Label &label, int shift) const {
  juce::Colour colour = style::kPlainText;
  if (label.look == Look::kHeading) colour = headingColour();
  if (label.look == Look::kNote || label.look == Look::kHangingNote) colour = style::kNoteText;
  if (label.look == Look::kUpperDeck && !upperDecksAvailable()) colour = style::kUnavailableText;
  const int y = label.y + shift;
  const juce::String text = lookUp(texts_, label.table, label.key).value_or(label.key);
  if (label.boxWidth > 0) {
    drawText(g, text, {label.x, y, label.boxWidth, label.boxHeight}, colour, true,
             label.look == Look::kHangingNote);
    return;
  }
  const int width = label.lineWidth > 0 ? label.lineWidth : kLineWidth;
  drawText(g, text, {label.x, y, width, kLineHeight}, colour);
  if (label.secondKey == nullptr) return;
  if (const auto second = lookUp(texts_, label.table, label.secondKey))
    drawText(g, *second, {label.x, y - kSecondLineStep, width, kLineHeight}, colour);
}

// Flowing labels move up by a line for every optional second line above
// them that has no text.
void BackView::drawLabels(juce::Graphics &g, const Label *labels, size_t count) const {
  int shift = 0;
  for (size_t i = 0; i < count; ++i) {
    const Label &label = labels[i];
    drawLabel(g, label, label.flows ? shift : 0);
    if (label.secondKey != nullptr && !lookUp(texts_, label.table, label.secondKey))
      shift += kSecondLineStep;
  }
}

void BackView::paint(juce::Graphics &g) {
  g.fillAll(style::kWindowFrame);
  g.setColour(style::kPageBackground);
  g.fillRect(getLocalBounds().withTrimmedTop(kTabBandHeight));
  switch (page_) {
    case 0:
      drawRoutingPage(g);
      break;
    case 1:
      drawLabels(g, kOutputLabels, std::size(kOutputLabels));
      break;
    case 2:
      drawEffectPage(g);
      break;
    case 3:
      drawLabels(g, kPreferenceLabels, std::size(kPreferenceLabels));
      break;
    default:
      drawAboutPage(g);
      break;
  }
}

void BackView::drawRoutingPage(juce::Graphics &g) const {
  if (switchSketch_.isValid()) {
    const auto area =
        fromBottomLeft(476, 538, switchSketch_.getWidth(), switchSketch_.getHeight(), getHeight());
    g.drawImageAt(switchSketch_, area.getX(), area.getY());
  }
  drawLabels(g, kInputLabels, std::size(kInputLabels));
  if (owner_ == nullptr || !owner_->ifConnected()) return;
  constexpr int kSwitchRows[2] = {routing::rowY(0), routing::rowY(1)};
  for (int s = 0; s < 2; ++s) {
    const int position = owner_->getSw(s);
    if (!(position < 9 || (position >= 17 && position <= 24))) continue;
    const juce::String key = "SW" + juce::String(position);
    drawText(g, texts_.text(C, key), {441, kSwitchRows[s], 160, kLineHeight}, style::kPlainText);
  }
}

void BackView::drawEffectPage(juce::Graphics &g) const {
  const bool thirdLine = texts_.find(L, "FXTabString2_2").has_value();
  int y = thirdLine ? 707 : 697;
  // Without a controller the first line says changes wait for one.
  const bool connected = owner_ != nullptr && owner_->ifConnected();
  for (const char *key : {"FXTabString1", "FXTabString2", "FXTabString2_2"}) {
    if (!connected && juce::String(key) == "FXTabString1") key = "FXTabString1Offline";
    const auto text = texts_.find(L, key);
    if (!text && juce::String(key) == "FXTabString2_2") break;
    drawText(g, text.value_or(key), {21, y, 580, kLineHeight}, style::kNoteText);
    y -= kSecondLineStep;
  }
  drawLabels(g, kEffectLabels, std::size(kEffectLabels));
}

void BackView::drawAboutPage(juce::Graphics &g) const {
  if (icon_.isValid()) {
    const auto area = fromBottomLeft(38, 491, icon_.getWidth(), icon_.getHeight(), getHeight());
    g.drawImageAt(icon_, area.getX(), area.getY());
  }
  drawText(g, formatted(texts_.text(L, "Hardware"), appDeviceName_), {98, 509, 480, 20},
           style::kHeading);
  const bool loaded = owner_ != nullptr && owner_->isZMXSetup();
  if (!versionBlockAvailable(loaded, versions_)) {
    drawText(g, texts_.text(L, "NotInstall"), {38, 335, 500, 70}, style::kHeading, true);
    return;
  }
  drawVersionBlock(g);
}

void BackView::drawVersionBlock(juce::Graphics &g) const {
  const bool full = owner_->getBuildNumberState();
  const juce::String version = texts_.text(L, "Version");
  struct Row {
    const char *label;
    int x;
    int y;
    juce::String value;
  };
  const juce::String firmware = owner_->ifConnected() && firmVersion_ != 0
                                    ? juce::String(*firmwareText(firmVersion_))
                                    : texts_.text(C, "Not Set");
  const Row rows[] = {
      {"Package", 38, kPackageRowY, packageVersionShown(*versions_.package, full)},
      {"Utility", 73, kUtilityRowY, versions_.utility.value_or("")},
      {"Framework", 73, kFrameworkRowY, *versions_.framework},
      {"Firm", 73, kFirmwareRowY, firmware},
  };
  for (const Row &row : rows) {
    drawText(g, texts_.text(L, row.label), {row.x, row.y, 220, kLineHeight}, style::kHeading);
    drawText(g, formatted(version, row.value), {300, row.y, 300, kLineHeight}, style::kPlainText);
  }
  g.setColour(style::kPlainText);
  const int lineY = getHeight() - kSeparatorY;
  g.drawHorizontalLine(lineY, 38.0f, static_cast<float>(getWidth() - 38));
  drawText(g, texts_.text(C, "Copyright"), {194, 50, 400, kLineHeight}, style::kPlainText);
}

void BackView::mouseDown(const juce::MouseEvent &) {
  if (owner_ == nullptr) return;
  owner_->setPulldownMenu(-1);
  owner_->closeCaution();
}

bool BackView::keyPressed(const juce::KeyPress &key) {
  return owner_ != nullptr && owner_->keyDown2(key.getKeyCode());
}

}  // namespace luma::setup
