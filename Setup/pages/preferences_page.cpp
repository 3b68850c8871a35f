/*
 * Keeps the Pref page's preferences in one Preferences record and moves each value between the
 * library, the record and the page's controls. readStartupValues fills the record through the VLT
 * getters and draws every control. The control actions (onCheckBox, onRadioButton, onSliderChange)
 * compare the new value with the record and call the matching VLT setter only when it changed. The
 * field overloads map each check box or radio pair to its record member, so the read and write
 * paths share one mapping. storedCurveKnown_ links the start-up curve read with sendStartupCurve
 * and sendToController.
 */
#include "Setup/pages/preferences_page.h"

#include <algorithm>
#include <string>

#include "Setup/binding/wrappers.h"
#include "common/fx_catalogue/fx_catalogue.h"

namespace luma::setup {

namespace {

constexpr uint32_t kHighestCurve = 3;
constexpr uint32_t kCurveForUnknown = 1;
constexpr uint32_t kAnyLanguage = 99;

// Reads into a local first, so a failed read leaves the field as it was (0 from the record's
// defaults at start-up); every getter is asked for kSetupProductId.
template <typename Read>
void takeWhenRead(Read read, uint32_t &field) {
  uint32_t value = 0;
  if (read(kSetupProductId, &value) == VLT_RESULT_SUCCESS) field = value;
}

// A slider shows a stored value within its range; one beyond it stands at
// the end.
int sliderPosition(PreferenceSlider slider, uint32_t stored) {
  return static_cast<int>(std::min<uint32_t>(stored, sliderMaximum(slider)));
}

// Slot of a pair in firstSelected_: the time mode pair uses 0, any other pair (the RPM button
// mode) uses 1.
size_t pairIndex(PreferencePair pair) {
  return pair == PreferencePair::kTimeMode ? 0 : 1;
}

}  // namespace

// Maps a check box to its record member. kSlowSpeedStabilizer, and any value not listed, falls
// through to slowSpeedStabilizer, so a member is always returned.
uint32_t &PreferencesPage::field(PreferenceBox box) {
  switch (box) {
    case PreferenceBox::kFourBeatLoop:
      return values_.fourBeatLoopType;
    case PreferenceBox::kPadMode:
      return values_.padMode;
    case PreferenceBox::kHotCueCountDown:
      return values_.hotCueCountDown;
    case PreferenceBox::kSlowSpeedStabilizer:
      break;
  }
  return values_.slowSpeedStabilizer;
}

uint32_t &PreferencesPage::field(PreferencePair pair) {
  return pair == PreferencePair::kTimeMode ? values_.timeMode : values_.rpmButtonMode;
}

void PreferencesPage::readStartupValues() {
  takeWhenRead(VLT_Get4BEATLOOPBUTTONTypeIndex, values_.fourBeatLoopType);
  // Only a stored 1 turns the loop on; the length slider is enabled or disabled with it before its
  // value is set.
  const bool loopOn = values_.fourBeatLoopType == 1;
  controls_.setCheckBox(PreferenceBox::kFourBeatLoop, loopOn);
  controls_.setSliderEnabled(PreferenceSlider::kLoopLength, loopOn);
  takeWhenRead(VLT_GetCurrent4BeatLoopButtonLengthIndex, values_.fourBeatLoopLength);
  // Example: with the slider's end at 6, a stored 9 puts the knob at 6 while the record keeps 9.
  controls_.setSliderValue(PreferenceSlider::kLoopLength,
                           sliderPosition(PreferenceSlider::kLoopLength,
                                          values_.fourBeatLoopLength));
  // The text comes from the record's index, not from the clamped knob position.
  showLoopLengthText();
  // Redraws the box and the slider state; onCheckBox writes only when the stored value differs
  // from the 0 or 1 the box stands for, so a stored 0 or 1 is not written back.
  onCheckBox(PreferenceBox::kFourBeatLoop, loopOn);

  takeWhenRead(VLT_GetPADModeIndex, values_.padMode);
  readCheckBox(PreferenceBox::kPadMode);
  takeWhenRead(VLT_GetTimeModeIndex, values_.timeMode);
  readRadioPair(PreferencePair::kTimeMode);
  takeWhenRead(VLT_GetHotCueCntDwnIndex, values_.hotCueCountDown);
  readCheckBox(PreferenceBox::kHotCueCountDown);
  takeWhenRead(VLT_GetRpmButtonModeIndex, values_.rpmButtonMode);
  readRadioPair(PreferencePair::kRpmButtonMode);
  takeWhenRead(VLT_GetSlowSpeedStabilizerModeIndex, values_.slowSpeedStabilizer);
  readCheckBox(PreferenceBox::kSlowSpeedStabilizer);

  takeWhenRead(VLT_GetCROSSFADERCUTLAGIndex, values_.crossFaderCutLag);
  // The value shown is the stored one, even beyond the slider's end: it
  // stays stored until the user moves the slider.
  controls_.setSliderValue(PreferenceSlider::kCutLag,
                           sliderPosition(PreferenceSlider::kCutLag, values_.crossFaderCutLag));
  controls_.setSliderValueText(PreferenceSlider::kCutLag,
                               std::to_string(values_.crossFaderCutLag));

  uint32_t curve = 0;
  if (VLT_GetCurrentCROSSFADERModeIndex(kSetupProductId, &curve) == VLT_RESULT_SUCCESS) {
    // Curves 0 to 3 are kept; a higher one, say 5, is replaced by 1 in the record and flagged
    // unknown. A failed read changes neither the record nor the flag, which starts true.
    storedCurveKnown_ = curve <= kHighestCurve;
    values_.crossFaderMode = storedCurveKnown_ ? curve : kCurveForUnknown;
  }
}

// A box's state is on exactly when the stored value is 1.
void PreferencesPage::readCheckBox(PreferenceBox box) {
  const bool on = field(box) == 1;
  controls_.setCheckBox(box, on);
  onCheckBox(box, on);
}

// The first button is selected exactly when the stored mode is 0; the
// window's own action then draws the pair.
void PreferencesPage::readRadioPair(PreferencePair pair) {
  firstSelected_[pairIndex(pair)] = field(pair) == 0;
  // With the window as sender, radioAction takes the mode from firstSelected_; a stored 0 or 1
  // then equals that mode and is not written again.
  radioAction(pair, Sender::kWindow, false);
}

void PreferencesPage::onCheckBox(PreferenceBox box, bool on) {
  // The controls are drawn first, even when the value is unchanged, so they always match the
  // click.
  const uint32_t value = on ? 1 : 0;
  controls_.setCheckBox(box, on);
  if (box == PreferenceBox::kFourBeatLoop)
    controls_.setSliderEnabled(PreferenceSlider::kLoopLength, on);
  uint32_t &stored = field(box);
  // Equal values return here, so redrawing a box with its stored state sends nothing to the
  // library.
  if (value == stored) return;
  stored = value;
  switch (box) {
    case PreferenceBox::kFourBeatLoop:
      VLT_Set4BEATLOOPBUTTONTypeIndex(kSetupProductId, value);
      break;
    case PreferenceBox::kPadMode:
      VLT_SetPADModeIndex(kSetupProductId, value);
      break;
    case PreferenceBox::kHotCueCountDown:
      VLT_SetHotCueCntDwnIndex(kSetupProductId, value);
      break;
    case PreferenceBox::kSlowSpeedStabilizer:
      VLT_SetSlowSpeedStabilizerModeIndex(kSetupProductId, value);
      break;
  }
}

void PreferencesPage::onRadioButton(PreferencePair pair, RadioButton button, bool on) {
  radioAction(pair, button == RadioButton::kFirst ? Sender::kFirstButton : Sender::kSecondButton,
              on);
}

// The mode follows the sender: the first button chooses 0 when on, the
// second 1 when on; the window's own call reads the first button.
void PreferencesPage::radioAction(PreferencePair pair, Sender sender, bool senderOn) {
  uint32_t mode = 0;
  switch (sender) {
    case Sender::kFirstButton:
      mode = senderOn ? 0 : 1;
      break;
    // Example: the second button switched off gives mode 0, the same result as the first button
    // switched on.
    case Sender::kSecondButton:
      mode = senderOn ? 1 : 0;
      break;
    case Sender::kWindow:
      mode = firstSelected_[pairIndex(pair)] ? 0 : 1;
      break;
  }
  showRadioPair(pair, mode);
  uint32_t &stored = field(pair);
  // As with the boxes, the library is called only on a change; any pair other than time mode
  // writes the RPM button mode.
  if (mode == stored) return;
  stored = mode;
  if (pair == PreferencePair::kTimeMode)
    VLT_SetTimeModeIndex(kSetupProductId, mode);
  else
    VLT_SetRpmButtonModeIndex(kSetupProductId, mode);
}

void PreferencesPage::showRadioPair(PreferencePair pair, uint32_t mode) {
  // Any non-zero mode draws the second button as selected.
  firstSelected_[pairIndex(pair)] = mode == 0;
  controls_.setRadioPair(pair, mode == 0 ? 0 : 1);
}

void PreferencesPage::onSliderChange(PreferenceSlider slider, int value) {
  // The control's value is clamped into 0 to the slider's maximum first; for example, -3 becomes
  // 0.
  const uint32_t position = static_cast<uint32_t>(std::clamp(value, 0, sliderMaximum(slider)));
  if (slider == PreferenceSlider::kLoopLength) {
    if (position != values_.fourBeatLoopLength) {
      values_.fourBeatLoopLength = position;
      VLT_Set4BeatLoopButtonLengthIndex(kSetupProductId, position);
    }
    // The text is redrawn even when the index did not change.
    showLoopLengthText();
    return;
  }
  if (position != values_.crossFaderCutLag) {
    values_.crossFaderCutLag = position;
    VLT_SetCROSSFADERCUTLAGIndex(kSetupProductId, position);
  }
  // The text shows the clamped position, which equals the record after this call.
  controls_.setSliderValueText(PreferenceSlider::kCutLag, std::to_string(position));
}

void PreferencesPage::showLoopLengthText() {
  // kAnyLanguage is passed as the language; when no text comes back, the label is cleared to an
  // empty string.
  fx::OptionalText text;
  fx::VLT_Get4BeatLoopButtonLengthText(kSetupProductId, values_.fourBeatLoopLength, kAnyLanguage,
                                       &text);
  controls_.setSliderValueText(PreferenceSlider::kLoopLength, text.value_or(""));
}

void PreferencesPage::refreshLoopLengthLabels() {
  // Each missing label becomes empty; the current length text is redrawn after them.
  fx::OptionalText unit, minimum, maximum;
  fx::VLT_Get4BeatLoopButtonLengthInfoText(kSetupProductId, kAnyLanguage, &unit, &minimum,
                                           &maximum);
  controls_.setLoopLengthInfo(unit.value_or(""), minimum.value_or(""), maximum.value_or(""));
  showLoopLengthText();
}

void PreferencesPage::setCrossfaderMode(int value, bool doCommand) {
  // The record and the pop-up follow the value whether or not it is sent. The flag is set
  // afterwards, so a curve chosen here counts as known for sendToController.
  values_.crossFaderMode = static_cast<uint32_t>(value);
  views_.setPopup(kCrossfaderChannel, value);
  views_.repaintPopup(kCrossfaderChannel);
  if (doCommand) VLT_SetCROSSFADERModeIndex(kSetupProductId, values_.crossFaderMode);
  storedCurveKnown_ = true;
}

// A stored curve the list does not know is shown as the default and left
// stored until the user chooses one.
void PreferencesPage::sendStartupCurve() {
  // setCrossfaderMode always sets the flag, so it is saved here and restored afterwards. Example:
  // a stored 5 was read as unknown with record 1; the pop-up shows 1, nothing is sent, and the
  // flag stays false, so sendToController skips the curve too.
  const bool known = storedCurveKnown_;
  setCrossfaderMode(static_cast<int>(values_.crossFaderMode), known);
  storedCurveKnown_ = known;
}

// Writes the record as it stands, with no comparison against earlier values.
void PreferencesPage::sendToController() const {
  VLT_Set4BEATLOOPBUTTONTypeIndex(kSetupProductId, values_.fourBeatLoopType);
  VLT_Set4BeatLoopButtonLengthIndex(kSetupProductId, values_.fourBeatLoopLength);
  VLT_SetPADModeIndex(kSetupProductId, values_.padMode);
  VLT_SetCROSSFADERCUTLAGIndex(kSetupProductId, values_.crossFaderCutLag);
  if (storedCurveKnown_) VLT_SetCROSSFADERModeIndex(kSetupProductId, values_.crossFaderMode);
  VLT_SetTimeModeIndex(kSetupProductId, values_.timeMode);
  VLT_SetHotCueCntDwnIndex(kSetupProductId, values_.hotCueCountDown);
}

// The window's page controls and the page's own controls follow the flag.
void PreferencesPage::preferenceHide(bool hide) {
  views_.showPageControls(PageControls::kPreferences, !hide);
  controls_.showPreferenceControls(!hide);
  // The labels are refreshed only when the page is shown.
  if (!hide) refreshLoopLengthLabels();
}

}  // namespace luma::setup
