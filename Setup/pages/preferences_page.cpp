#include "Setup/pages/preferences_page.h"

#include "Setup/binding/wrappers.h"

namespace luma::setup {

namespace {

constexpr uint32_t kHighestCurve = 3;
constexpr uint32_t kCurveForUnknown = 1;

template <typename Read>
void takeWhenRead(Read read, uint32_t &field) {
  uint32_t value = 0;
  if (read(kSetupProductId, &value) == VLT_RESULT_SUCCESS) field = value;
}

}  // namespace

void PreferencesPage::readStartupValues() {
  takeWhenRead(VLT_Get4BEATLOOPBUTTONTypeIndex, values_.fourBeatLoopType);
  takeWhenRead(VLT_GetCurrent4BeatLoopButtonLengthIndex, values_.fourBeatLoopLength);
  takeWhenRead(VLT_GetPADModeIndex, values_.padMode);
  takeWhenRead(VLT_GetTimeModeIndex, values_.timeMode);
  takeWhenRead(VLT_GetHotCueCntDwnIndex, values_.hotCueCountDown);
  takeWhenRead(VLT_GetRpmButtonModeIndex, values_.rpmButtonMode);
  takeWhenRead(VLT_GetSlowSpeedStabilizerModeIndex, values_.slowSpeedStabilizer);
  takeWhenRead(VLT_GetCROSSFADERCUTLAGIndex, values_.crossFaderCutLag);
  uint32_t curve = 0;
  if (VLT_GetCurrentCROSSFADERModeIndex(kSetupProductId, &curve) == VLT_RESULT_SUCCESS)
    values_.crossFaderMode = curve > kHighestCurve ? kCurveForUnknown : curve;
}

void PreferencesPage::setCrossfaderMode(int value, bool doCommand) {
  values_.crossFaderMode = static_cast<uint32_t>(value);
  views_.setPopup(kCrossfaderChannel, value);
  views_.repaintPopup(kCrossfaderChannel);
  if (doCommand) VLT_SetCROSSFADERModeIndex(kSetupProductId, values_.crossFaderMode);
}

void PreferencesPage::sendToController() const {
  VLT_Set4BEATLOOPBUTTONTypeIndex(kSetupProductId, values_.fourBeatLoopType);
  VLT_Set4BeatLoopButtonLengthIndex(kSetupProductId, values_.fourBeatLoopLength);
  VLT_SetPADModeIndex(kSetupProductId, values_.padMode);
  VLT_SetCROSSFADERCUTLAGIndex(kSetupProductId, values_.crossFaderCutLag);
  VLT_SetCROSSFADERModeIndex(kSetupProductId, values_.crossFaderMode);
  VLT_SetTimeModeIndex(kSetupProductId, values_.timeMode);
  VLT_SetHotCueCntDwnIndex(kSetupProductId, values_.hotCueCountDown);
}

void PreferencesPage::preferenceHide(bool hide) {
  views_.showPageControls(PageControls::kPreferences, !hide);
}

}  // namespace luma::setup
