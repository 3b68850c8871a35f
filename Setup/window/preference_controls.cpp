/*
 * Builds the Pref page's controls and relays between them and the page. The constructor creates
 * every toggle, slider, label, the curve pop-up, the logo button and the separators, and sets each
 * in place through place(), which turns bottom-left page coordinates into bounds and shifts them
 * with the page's texts. Clicks and slider moves go to the PreferenceActions given to setActions;
 * until then they are dropped. The page pushes state back through the PreferenceViews setters,
 * which change pictures and labels without firing the slider callback, so the page's own updates
 * do not come back as actions.
 */
#include "Setup/window/preference_controls.h"

#include "Setup/views/back_view.h"
#include "Setup/views/geometry.h"
#include "Setup/views/keyboard.h"
#include "Setup/views/preference_layout.h"
#include "Setup/views/style.h"

namespace luma::setup {

namespace {

constexpr int kLogoButton = 3;
// Click areas over the option texts.
constexpr int kBoxAreaWidth = 420;
// A pair's second button stands as far left of its text as a box does.
constexpr int kSecondRadioX = prefs::kSecondRadioX - (prefs::kOptionX - prefs::kBoxX);
// The first button's click area stops 4 px short of the second button, so the two areas of a pair
// never overlap.
constexpr int kFirstRadioAreaWidth = kSecondRadioX - prefs::kBoxX - 4;
constexpr int kSecondRadioAreaWidth = 220;

size_t indexOf(PreferenceBox box) {
  return static_cast<size_t>(box);
}
// Each pair takes two neighbouring slots in radios_: pair value 1 with button value 1 gives 2*1+1
// = 3, the last of the four.
size_t indexOf(PreferencePair pair, RadioButton button) {
  return 2 * static_cast<size_t>(pair) + static_cast<size_t>(button);
}
size_t indexOf(PreferenceSlider slider) {
  return static_cast<size_t>(slider);
}

// The label takes no clicks, so a click on it reaches whatever lies beneath. The zero border puts
// its text exactly at the placed x.
void styleLabel(juce::Label &label, juce::Justification justification) {
  label.setFont(style::systemFont(12.0f));
  label.setColour(juce::Label::textColourId, style::kPlainText);
  label.setJustificationType(justification);
  label.setBorderSize({0, 0, 0, 0});
  label.setInterceptsMouseClicks(false, false);
}

}  // namespace

void PictureToggle::setOn(bool on) {
  // Setting the state it already has does nothing, which avoids a repaint.
  if (state_ == on) return;
  state_ = on;
  repaint();
}

void PictureToggle::paint(juce::Graphics &g) {
  const juce::Image &picture = state_ ? on_ : off_;
  // An invalid picture draws nothing, as with a source that has no pictures. Otherwise the picture
  // sits at the left edge, centred vertically, and the rest of the area stays clear but still
  // takes clicks.
  if (!picture.isValid()) return;
  g.drawImageAt(picture, 0, (getHeight() - picture.getHeight()) / 2);
}

void PictureToggle::mouseUp(const juce::MouseEvent &event) {
  // Only a release inside the area counts, so dragging off the toggle before letting go cancels
  // the click.
  if (getLocalBounds().contains(event.getPosition()) && onClick) onClick();
}

bool PictureToggle::keyPressed(const juce::KeyPress &key) {
  // Keys that isPressKey rejects return false and go on to the parent.
  if (!isPressKey(key)) return false;
  if (onClick) onClick();
  return true;
}

PreferenceControls::PreferenceControls(ViewOwner &owner, const PictureSource &pictures,
                                       const TextSource &texts, const PopupEntries &entries)
    : texts_(texts),
      boxOn_(pictures.picture(kCheckBoxOnPicture)),
      boxOff_(pictures.picture(kCheckBoxOffPicture)),
      radioOn_(pictures.picture(kRadioOnPicture)),
      radioOff_(pictures.picture(kRadioOffPicture)),
      curve_(owner, pictures, texts, entries),
      logo_(owner, pictures, texts, kLogoButton) {
  // The panel itself takes no clicks, only its children do, so clicks between the controls reach
  // the page behind.
  setInterceptsMouseClicks(false, true);
  setSize(BackView::kWidth, BackView::kHeight);
  placeBox(PreferenceBox::kFourBeatLoop, prefs::kFourBeatBoxY);
  placeBox(PreferenceBox::kPadMode, prefs::kPadBoxY);
  placeBox(PreferenceBox::kHotCueCountDown, prefs::kHotCueBoxY);
  placeBox(PreferenceBox::kSlowSpeedStabilizer, prefs::kSlowSpeedBoxY);
  placeRadioPair(PreferencePair::kTimeMode, prefs::kTimeRowY);
  placeRadioPair(PreferencePair::kRpmButtonMode, prefs::kRpmRowY);
  // The sliders must exist before placeSlider, which reaches them through slider().
  for (PreferenceSlider which : {PreferenceSlider::kLoopLength, PreferenceSlider::kCutLag})
    sliders_[indexOf(which)] = std::make_unique<SliderView>(owner, pictures, texts);
  placeSlider(PreferenceSlider::kLoopLength, prefs::kLoopSliderY);
  placeSlider(PreferenceSlider::kCutLag, prefs::kCutLagSliderY);

  const int loopTextY = prefs::kLoopSliderY + (prefs::kSliderHeight - prefs::kLineHeight) / 2;
  styleLabel(loopMinimum_, juce::Justification::centredLeft);
  place(loopMinimum_, prefs::kSliderMinLabelX, loopTextY, prefs::kEndLabelWidth,
        prefs::kLineHeight);
  styleLabel(loopMaximum_, juce::Justification::centredLeft);
  place(loopMaximum_, prefs::kSliderMaxLabelX, loopTextY, prefs::kEndLabelWidth,
        prefs::kLineHeight);
  styleLabel(loopUnit_, juce::Justification::centredLeft);
  place(loopUnit_, prefs::kUnitLabelX, loopTextY, prefs::kUnitLabelWidth, prefs::kLineHeight);

  // The curve pop-up starts on index 0 of the crossfader channel until the page sets it.
  curve_.setChannel(kCrossfaderPopup, 0);
  place(curve_, prefs::kCurvePopupX, prefs::kCurvePopupY, prefs::kCurvePopupWidth,
        prefs::kCurvePopupHeight);
  place(logo_, prefs::kHeadingX, prefs::kLogoButtonY, prefs::kLogoButtonWidth,
        prefs::kLogoButtonHeight);
  // Each entry of kSeparatorYs gives one dotted line, 1 px high and not clickable.
  for (int y : prefs::kSeparatorYs) {
    separators_.push_back(std::make_unique<DotLine>(owner, pictures, texts));
    separators_.back()->setInterceptsMouseClicks(false, false);
    place(*separators_.back(), prefs::kSeparatorX, y, prefs::kSeparatorWidth, 1);
  }
}

// Controls move up with the page's texts when optional second lines above
// them have no text.
void PreferenceControls::place(juce::Component &child, int x, int y, int w, int h) {
  addAndMakeVisible(child);
  // y counts up from the window's bottom. The shift is looked up at the unshifted y, so each
  // control moves with the text row it stands on.
  child.setBounds(fromBottomLeft(x, y + prefs::flowShift(texts_, y), w, h, BackView::kHeight));
}

// A box's picture is centred on its text row; its area covers the text.
void PreferenceControls::placeBox(PreferenceBox box, int y) {
  auto &toggle = boxes_[indexOf(box)];
  toggle = std::make_unique<PictureToggle>(boxOn_, boxOff_);
  // The click asks for the opposite of the box's current state, but the box does not change
  // itself; it changes only when the page answers through setCheckBox.
  toggle->onClick = [this, box] {
    if (actions_ != nullptr) actions_->onCheckBox(box, !checkBox(box).isOn());
  };
  place(*toggle, prefs::kBoxX, y - 1, kBoxAreaWidth, prefs::kBoxSize);
}

void PreferenceControls::placeRadioPair(PreferencePair pair, int y) {
  for (RadioButton button : {RadioButton::kFirst, RadioButton::kSecond}) {
    auto &toggle = radios_[indexOf(pair, button)];
    toggle = std::make_unique<PictureToggle>(radioOn_, radioOff_);
    // A radio click always reports its own button as chosen; the pair's pictures change only
    // through setRadioPair.
    toggle->onClick = [this, pair, button] {
      if (actions_ != nullptr) actions_->onRadioButton(pair, button, true);
    };
    const bool first = button == RadioButton::kFirst;
    const int x = first ? prefs::kBoxX : kSecondRadioX;
    place(*toggle, x, y - 1, first ? kFirstRadioAreaWidth : kSecondRadioAreaWidth, prefs::kBoxSize);
  }
}

void PreferenceControls::placeSlider(PreferenceSlider which, int y) {
  SliderView &control = slider(which);
  // A range from 0 with step 1 keeps the slider on whole numbers, so the int cast in the callback
  // loses nothing.
  control.setRange(0.0, sliderMaximum(which), 1.0);
  control.onValueChange = [this, which] {
    if (actions_ != nullptr)
      actions_->onSliderChange(which, static_cast<int>(slider(which).getValue()));
  };
  place(control, prefs::kSliderX, y, prefs::kSliderWidth, prefs::kSliderHeight);
  juce::Label &value = valueLabel(which);
  styleLabel(value, juce::Justification::centredRight);
  value.setColour(juce::Label::textColourId, style::kHeading);
  place(value, prefs::kValueLabelX, y + (prefs::kSliderHeight - prefs::kLineHeight) / 2,
        prefs::kValueLabelWidth, prefs::kLineHeight);
}

PictureToggle &PreferenceControls::checkBox(PreferenceBox box) {
  return *boxes_[indexOf(box)];
}

PictureToggle &PreferenceControls::radioButton(PreferencePair pair, RadioButton button) {
  return *radios_[indexOf(pair, button)];
}

SliderView &PreferenceControls::slider(PreferenceSlider which) {
  return *sliders_[indexOf(which)];
}

juce::Label &PreferenceControls::valueLabel(PreferenceSlider which) {
  return valueLabels_[indexOf(which)];
}

// 0 selects the first button and any other value the second, so exactly one of the pair is on.
void PreferenceControls::setRadioPair(PreferencePair pair, int selected) {
  radioButton(pair, RadioButton::kFirst).setOn(selected == 0);
  radioButton(pair, RadioButton::kSecond).setOn(selected != 0);
}

void PreferenceControls::setSliderValue(PreferenceSlider which, int value) {
  slider(which).setValue(value, juce::dontSendNotification);
}

void PreferenceControls::setSliderEnabled(PreferenceSlider which, bool enabled) {
  slider(which).setEnabled(enabled);
  // The labels of a slider not in use take the unavailable style, not a
  // fade, so they stay readable.
  const auto look = [enabled](juce::Label &label, juce::Colour available) {
    label.setColour(juce::Label::textColourId, enabled ? available : style::kUnavailableText);
    label.setFont(enabled ? style::systemFont(12.0f) : style::unavailableFont(12.0f));
  };
  look(valueLabel(which), style::kHeading);
  // Only the loop length slider has end and unit labels; for cut lag only the value label follows.
  if (which != PreferenceSlider::kLoopLength) return;
  for (juce::Label *label : {&loopMinimum_, &loopMaximum_, &loopUnit_})
    look(*label, style::kPlainText);
}

void PreferenceControls::setSliderValueText(PreferenceSlider which, const std::string &text) {
  valueLabel(which).setText(juce::String(text), juce::dontSendNotification);
}

void PreferenceControls::setLoopLengthInfo(const std::string &unit, const std::string &minimum,
                                           const std::string &maximum) {
  loopUnit_.setText(juce::String(unit), juce::dontSendNotification);
  loopMinimum_.setText(juce::String(minimum), juce::dontSendNotification);
  loopMaximum_.setText(juce::String(maximum), juce::dontSendNotification);
}

}  // namespace luma::setup
