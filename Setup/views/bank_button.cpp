/*
 * A three-piece button whose normal, over and pressed looks each load a left cap, a centre and a
 * right cap from pictures named after the look. Its title comes from the text tables by index. The
 * pointer and key handlers all pass through pointerEntered, pointerLeft, pressed and released,
 * which set the mode and repaint. Only a release that follows a press tells the owner, with the
 * button's index.
 */
#include "Setup/views/bank_button.h"

#include "Setup/views/keyboard.h"

#include "Setup/views/style.h"

namespace luma::setup {
namespace {

// The caps are drawn 25 wide at each end and the centre gets the width minus 50.
constexpr int kCapWidth = 25;

// Indices 0 to 3 take fixed keys from the common or localizable table; any other index keeps
// ownTitle.
juce::String titleFor(const TextSource &texts, int index, const juce::String &ownTitle) {
  switch (index) {
    case 0:
      return texts.text(TextTable::kCommon, "BkA");
    case 1:
      return texts.text(TextTable::kCommon, "BkB");
    case 2:
      return texts.text(TextTable::kLocalizable, "SAVEBTN");
    case 3:
      return texts.text(TextTable::kLocalizable, "DJLogoBtn");
    default:
      return ownTitle;
  }
}

void drawPiece(juce::Graphics &g, const juce::Image &piece, juce::Rectangle<int> area) {
  // A missing picture or an empty area, such as the centre of a button 50 or fewer pixels wide,
  // draws nothing.
  if (!piece.isValid() || area.isEmpty()) return;
  g.drawImage(piece, area.toFloat(), juce::RectanglePlacement::stretchToFit);
}

}  // namespace

BankButton::BankButton(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts,
                       int index, const juce::String &ownTitle)
    : owner_(owner),
      index_(index),
      title_(titleFor(texts, index, ownTitle)),
      normal_(loadPieces(pictures, "normal")),
      over_(loadPieces(pictures, "over")),
      on_(loadPieces(pictures, "on")) {
  setOpaque(false);
  setWantsKeyboardFocus(true);
}

// For example, look "over" loads p32_button_over_L, p32_button_over_C and p32_button_over_R.
BankButton::Pieces BankButton::loadPieces(const PictureSource &pictures, const char *look) {
  const juce::String stem = juce::String("p32_button_") + look + "_";
  return {pictures.picture(stem + "L"), pictures.picture(stem + "C"), pictures.picture(stem + "R")};
}

// The pressed mode uses the "on" pictures; kNormal falls through to the normal ones.
const BankButton::Pieces &BankButton::piecesFor(Mode mode) const {
  switch (mode) {
    case Mode::kOver:
      return over_;
    case Mode::kPressed:
      return on_;
    case Mode::kNormal:
      break;
  }
  return normal_;
}

void BankButton::paint(juce::Graphics &g) {
  const auto &pieces = piecesFor(mode_);
  const int w = getWidth(), h = getHeight();
  drawPiece(g, pieces[0], {0, 0, kCapWidth, h});
  drawPiece(g, pieces[1], {kCapWidth, 0, w - 2 * kCapWidth, h});
  drawPiece(g, pieces[2], {w - kCapWidth, 0, kCapWidth, h});
  g.setColour(style::kButtonTitle);
  g.setFont(style::systemFont(13.0f));
  g.drawText(title_, getLocalBounds(), juce::Justification::centred, true);
}

void BankButton::mouseEnter(const juce::MouseEvent &) {
  pointerEntered();
}
void BankButton::mouseExit(const juce::MouseEvent &) {
  pointerLeft();
}
void BankButton::mouseDown(const juce::MouseEvent &) {
  pressed();
}

// JUCE sends no enter or exit while a button is held: leaving and coming back
// during a press are followed here instead, so that a release outside does
// nothing.
void BankButton::mouseDrag(const juce::MouseEvent &event) {
  // Leaving drops to normal and coming back sets over, not pressed. So a press that is dragged out
  // and back in still ends without telling the owner.
  const bool inside = getLocalBounds().contains(event.getPosition());
  if (!inside && mode_ != Mode::kNormal) pointerLeft();
  if (inside && mode_ == Mode::kNormal) pointerEntered();
}

void BankButton::mouseUp(const juce::MouseEvent &event) {
  // A release outside the bounds leaves the button normal and does not tell the owner.
  if (!getLocalBounds().contains(event.getPosition())) {
    pointerLeft();
    return;
  }
  released();
}

void BankButton::pointerEntered() {
  setMode(Mode::kOver);
}
void BankButton::pointerLeft() {
  setMode(Mode::kNormal);
}
void BankButton::pressed() {
  setMode(Mode::kPressed);
}

bool BankButton::keyPressed(const juce::KeyPress &key) {
  // Any other key returns false, so JUCE offers it to the parent.
  if (!isPressKey(key)) return false;
  pressed();
  released();
  return true;
}

void BankButton::released() {
  // A release without a press does nothing. Afterwards the button shows over, since the pointer is
  // still on it.
  if (mode_ != Mode::kPressed) return;
  setMode(Mode::kOver);
  owner_.pressBankBtn(index_);
}

void BankButton::setMode(Mode mode) {
  mode_ = mode;
  repaint();
}

}  // namespace luma::setup
