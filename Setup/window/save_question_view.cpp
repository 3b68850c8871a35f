/*
 * Draws the save question as a dimmed overlay holding a framed panel, the message and a row of
 * three buttons, and turns clicks and keys into one call of answered with the button's index. The
 * view does not take the focus itself; the buttons do, and keys they leave come up to keyPressed
 * here, which consumes every one. Each Button draws its face from three pictures chosen by hover
 * and press state. panel() centres a fixed-size panel, and both resized() and paint() lay out from
 * it.
 */
#include "Setup/window/save_question_view.h"

#include "Setup/views/keyboard.h"
#include "Setup/views/style.h"

namespace luma::setup {

namespace {

constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 12;
constexpr int kCapWidth = 25;
const juce::Colour kDimming = juce::Colours::black.withAlpha(0.28f);

}  // namespace

// A three-piece button with the bank buttons' faces.
class SaveQuestionView::Button : public juce::Component {
 public:
  Button(const PictureSource &pictures, juce::String title, std::function<void()> pressed)
      : title_(std::move(title)), pressed_(std::move(pressed)) {
    setWantsKeyboardFocus(true);
    // Looks 0, 1 and 2 are normal, hovered and pressed; each look has a left cap, a centre and a
    // right cap picture.
    for (int look = 0; look < 3; ++look) {
      const juce::String stem = juce::String("p32_button_") +
                                (look == 0   ? "normal"
                                 : look == 1 ? "over"
                                             : "on") +
                                "_";
      faces_[look] = {pictures.picture(stem + "L"), pictures.picture(stem + "C"),
                      pictures.picture(stem + "R")};
    }
  }

  const juce::String &title() const { return title_; }

  void paint(juce::Graphics &g) override {
    const auto &pieces = faces_[static_cast<size_t>(look_)];
    const int w = getWidth(), h = getHeight();
    // The caps keep 25 px and the centre stretches: at width 110 the centre covers x 25 to 85 and
    // the right cap starts at 85.
    const juce::Rectangle<int> places[3] = {{0, 0, kCapWidth, h},
                                            {kCapWidth, 0, w - 2 * kCapWidth, h},
                                            {w - kCapWidth, 0, kCapWidth, h}};
    for (int i = 0; i < 3; ++i)
      if (pieces[i].isValid())
        g.drawImage(pieces[i], places[i].toFloat(), juce::RectanglePlacement::stretchToFit);
    g.setColour(style::kButtonTitle);
    g.setFont(style::systemFont(13.0f));
    g.drawText(title_, getLocalBounds(), juce::Justification::centred, true);
  }
  bool keyPressed(const juce::KeyPress &key) override {
    if (!isPressKey(key)) return false;
    pressed_();
    return true;
  }
  void mouseEnter(const juce::MouseEvent &) override { setLook(1); }
  void mouseExit(const juce::MouseEvent &) override { setLook(0); }
  void mouseDown(const juce::MouseEvent &) override { setLook(2); }
  // Releasing inside presses the button and returns it to the hovered look; releasing outside goes
  // back to normal without pressing.
  void mouseUp(const juce::MouseEvent &event) override {
    const bool inside = getLocalBounds().contains(event.getPosition());
    setLook(inside ? 1 : 0);
    if (inside) pressed_();
  }

 private:
  void setLook(int look) {
    look_ = look;
    repaint();
  }

  juce::String title_;
  std::function<void()> pressed_;
  std::array<std::array<juce::Image, 3>, 3> faces_;
  int look_ = 0;
};

SaveQuestionView::SaveQuestionView(const PictureSource &pictures, const TextSource &texts,
                                   const std::array<std::string, 3> &buttons,
                                   std::function<void(int)> answered)
    : frame_(pictures),
      message_(texts.text(TextTable::kLocalizable, "FXSaveMassage")),
      answered_(std::move(answered)) {
  setOpaque(false);
  setWantsKeyboardFocus(false);
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const juce::String key = juce::String::fromUTF8(buttons[i].c_str());
    buttons_[i] = std::make_unique<Button>(pictures, texts.text(TextTable::kLocalizable, key),
                                           [this, i] { press(static_cast<int>(i)); });
    addAndMakeVisible(*buttons_[i]);
  }
}

SaveQuestionView::~SaveQuestionView() = default;

void SaveQuestionView::focusDefault() {
  buttons_[kDefaultButton]->grabKeyboardFocus();
}

bool SaveQuestionView::keyPressed(const juce::KeyPress &key) {
  const int code = key.getKeyCode();
  // Escape answers cancel wherever the focus is. A Return that no button took answers with the
  // default.
  if (code == juce::KeyPress::escapeKey) {
    press(kCancelButton);
  } else if (code == juce::KeyPress::tabKey) {
    // With no button focused, Tab counts from the default button. Going back adds count-1 so the
    // index wraps: Shift+Tab from 0 gives (0+2)%3 = 2, Tab from 2 gives 0.
    int focused = kDefaultButton;
    for (size_t i = 0; i < buttons_.size(); ++i)
      if (buttons_[i]->hasKeyboardFocus(false)) focused = static_cast<int>(i);
    const int count = static_cast<int>(buttons_.size());
    const int next = (focused + (key.getModifiers().isShiftDown() ? count - 1 : 1)) % count;
    buttons_[static_cast<size_t>(next)]->grabKeyboardFocus();
  } else if (code == juce::KeyPress::returnKey) {
    press(kDefaultButton);
  }
  // Every key is consumed, so none reaches the page behind.
  return true;
}

juce::Rectangle<int> SaveQuestionView::panel() const {
  return getLocalBounds().withSizeKeepingCentre(kPanelWidth, kPanelHeight);
}

juce::String SaveQuestionView::buttonTitle(int button) const {
  return buttons_[static_cast<size_t>(button)]->title();
}

// The answer may delete this view: nothing of it is used afterwards.
void SaveQuestionView::press(int button) {
  // The copy keeps the function alive while it runs, even if the answer destroys this view and
  // answered_ with it.
  const auto answered = answered_;
  answered(button);
}

void SaveQuestionView::resized() {
  const auto body = panel().reduced(ShadowFrame::kThickness / 2);
  // The row is 3*110 + 2*12 = 354 px wide, centred in the body, with its bottom 14 px above the
  // body's bottom.
  const int rowWidth = 3 * kButtonWidth + 2 * kButtonGap;
  int x = body.getCentreX() - rowWidth / 2;
  const int y = body.getBottom() - kButtonHeight - 14;
  for (auto &button : buttons_) {
    button->setBounds(x, y, kButtonWidth, kButtonHeight);
    x += kButtonWidth + kButtonGap;
  }
}

void SaveQuestionView::paint(juce::Graphics &g) {
  // A 28% black wash over the whole view dims the window behind the panel.
  g.fillAll(kDimming);
  const auto outer = panel();
  frame_.draw(g, outer);
  // The panel's body as the caution window draws it: inside the shadow.
  const juce::Rectangle<int> body(outer.getX() + 15, outer.getY() + 7, outer.getWidth() - 30,
                                  outer.getHeight() - 27);
  g.setColour(style::kListBody);
  g.fillRect(body);
  g.setColour(style::kListOutline);
  g.drawRect(body, 1);
  g.setColour(juce::Colours::black);
  g.setFont(style::systemFont(13.0f));
  // The message gets a 40 px band 16 px below the body's top, inset 16 px on each side, and wraps
  // to at most two lines.
  g.drawFittedText(message_, body.reduced(16, 0).withTrimmedTop(16).withHeight(40),
                   juce::Justification::centred, 2);
}

}  // namespace luma::setup
