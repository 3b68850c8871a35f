// Deck and performance settings: broadcast setters that store the index,
// and getters of the stored index or its default.
#include "Framework/Class/audio_choice_lists.h"
#include "Framework/Class/call_frame.h"
#include "Framework/Class/deck_tables.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "protocol/value_layouts.h"

using namespace luma::framework;
using namespace luma::framework::deck;

namespace {

// Results shared by the helpers below and by the exported functions, which return them as
// VLTResult.
constexpr uint32_t kSuccess = VLT_RESULT_SUCCESS;
constexpr uint32_t kInvalid = VLT_RESULT_INVALID_ARGUMENT;

// Checks the product identifier and the index against the row's inclusive maximum. It then runs
// one call frame that broadcasts a single write of the row's request and stores the raw index
// under the row's key. The device word comes from settingWord: LoopLength index 2 sends
// _convTable_LoopLength[2] = 0x0A00, while TimeMode has no table and sends 1 × 0x100 = 0x0100 for
// index 1.
uint32_t setSetting(Setting setting, uint32_t pid, uint32_t index) {
  const SettingRow &r = row(setting);
  // The inclusive bound also keeps settingWord inside a row's code table: LoopLength allows 0 to 7
  // for its eight entries, and the curve row allows 0 to 3 for its four.
  if (pid != kProductIdentifier || index > r.maxIndex) return kInvalid;
  return runCallFrame(
      {.deviceStep = broadcastWrite({{r.send, settingWord(r, index)}}), .store = {{r.key, index}}});
}

// Rejects a null output before anything is read. The fallback to the row's default index, and what
// counts as a stored value, are left to storedLowByte with the row's key.
uint32_t getSetting(Setting setting, uint32_t pid, uint32_t *index) {
  if (pid != kProductIdentifier || index == nullptr) return kInvalid;
  const SettingRow &r = row(setting);
  return storedLowByte(r.key, r.defaultIndex, index);
}

}  // namespace

extern "C" {

// ---- Settings of one index each -------------------------------------------

VLT_EXPORT VLTResult VLT_Set4BEATLOOPBUTTONTypeIndex(uint32_t pid, uint32_t index) {
  // Every pair below only forwards to the Setting row named in the call. Range, request, key and
  // default all come from kSettingRows, so changing one of them means editing the row, not these
  // functions.
  return setSetting(Setting::LoopButtonType, pid, index);
}
VLT_EXPORT VLTResult VLT_Get4BEATLOOPBUTTONTypeIndex(uint32_t pid, uint32_t *index) {
  return getSetting(Setting::LoopButtonType, pid, index);
}
VLT_EXPORT VLTResult VLT_Set4BeatLoopButtonLengthIndex(uint32_t pid, uint32_t index) {
  return setSetting(Setting::LoopLength, pid, index);
}
VLT_EXPORT VLTResult VLT_GetCurrent4BeatLoopButtonLengthIndex(uint32_t pid, uint32_t *index) {
  return getSetting(Setting::LoopLength, pid, index);
}
VLT_EXPORT VLTResult VLT_SetPADModeIndex(uint32_t pid, uint32_t index) {
  return setSetting(Setting::PadMode, pid, index);
}
VLT_EXPORT VLTResult VLT_GetPADModeIndex(uint32_t pid, uint32_t *index) {
  return getSetting(Setting::PadMode, pid, index);
}
VLT_EXPORT VLTResult VLT_SetCROSSFADERCUTLAGIndex(uint32_t pid, uint32_t index) {
  return setSetting(Setting::CrossfaderCutLag, pid, index);
}
VLT_EXPORT VLTResult VLT_GetCROSSFADERCUTLAGIndex(uint32_t pid, uint32_t *index) {
  return getSetting(Setting::CrossfaderCutLag, pid, index);
}
VLT_EXPORT VLTResult VLT_SetCROSSFADERCUTLAGModeIndex(uint32_t pid, uint32_t index) {
  // Despite the CUTLAG name, this setter drives the curve row, with request
  // SetCROSSFADERFADESetting and key CRFaderSmoothing, so index 0 sends 0x0300 through
  // _convTable_CrossFaderFade.
  return setSetting(Setting::CrossfaderCurve, pid, index);
}
VLT_EXPORT VLTResult VLT_GetCurrentCROSSFADERModeIndex(uint32_t pid, uint32_t *index) {
  return getSetting(Setting::CrossfaderCurve, pid, index);
}
// Reads the same curve row as VLT_GetCurrentCROSSFADERModeIndex, so both report the same stored
// index.
VLT_EXPORT VLTResult VLT_GetCROSSFADERCUTLAGModeIndex(uint32_t pid, uint32_t *index) {
  return getSetting(Setting::CrossfaderCurve, pid, index);
}
VLT_EXPORT VLTResult VLT_SetTimeModeIndex(uint32_t pid, uint32_t index) {
  return setSetting(Setting::TimeMode, pid, index);
}
VLT_EXPORT VLTResult VLT_GetTimeModeIndex(uint32_t pid, uint32_t *index) {
  return getSetting(Setting::TimeMode, pid, index);
}
VLT_EXPORT VLTResult VLT_SetHotCueCntDwnIndex(uint32_t pid, uint32_t index) {
  return setSetting(Setting::HotCueCountdown, pid, index);
}
VLT_EXPORT VLTResult VLT_GetHotCueCntDwnIndex(uint32_t pid, uint32_t *index) {
  return getSetting(Setting::HotCueCountdown, pid, index);
}
VLT_EXPORT VLTResult VLT_SetRpmButtonModeIndex(uint32_t pid, uint32_t index) {
  return setSetting(Setting::RpmButtonMode, pid, index);
}
VLT_EXPORT VLTResult VLT_GetRpmButtonModeIndex(uint32_t pid, uint32_t *index) {
  return getSetting(Setting::RpmButtonMode, pid, index);
}
VLT_EXPORT VLTResult VLT_SetSlowSpeedStabilizerModeIndex(uint32_t pid, uint32_t index) {
  return setSetting(Setting::SlowSpeedStabilizer, pid, index);
}
VLT_EXPORT VLTResult VLT_GetSlowSpeedStabilizerModeIndex(uint32_t pid, uint32_t *index) {
  return getSetting(Setting::SlowSpeedStabilizer, pid, index);
}

// ---- Fader start ------------------------------------------------------------

VLT_EXPORT VLTResult VLT_SetFaderStartModeIndex(uint32_t pid, uint32_t mode, uint32_t sync) {
  // Mode must be 0 to 2 and sync 0 or 1. Both go out in one broadcast write packed by faderStart,
  // and each is stored under its own key.
  if (pid != kProductIdentifier || mode >= kFaderStartModes || sync > kMaxFaderStartSync)
    return kInvalid;
  return runCallFrame(
      {.deviceStep =
           broadcastWrite({{SetFADERSTARTSetting, luma::protocol::layout::faderStart(mode, sync)}}),
       .store = {{kFaderStartModeKey, mode}, {kFaderStartSyncKey, sync}}});
}

VLT_EXPORT VLTResult VLT_GetCurrentFaderStartModeIndex(uint32_t pid, uint32_t *mode,
                                                       uint32_t *sync) {
  if (pid != kProductIdentifier || mode == nullptr || sync == nullptr) return kInvalid;
  *mode = 0;
  *sync = 0;
  // Outputs are zeroed first, so an out-of-range stored pair leaves both at 0 with kInvalid, and a
  // missing key reads as 0. Both outputs are written only after both values pass: a stored mode of
  // 3 fails even with a valid sync.
  return runCallFrame({.deviceStep = readStored([&](const auto &settings) {
                         const uint32_t storedMode = static_cast<uint32_t>(
                             settings.getInteger(kFaderStartModeKey).value_or(0));
                         const uint32_t storedSync = static_cast<uint32_t>(
                             settings.getInteger(kFaderStartSyncKey).value_or(0));
                         if (storedMode >= kFaderStartModes || storedSync > kMaxFaderStartSync)
                           return kInvalid;
                         *mode = storedMode;
                         *sync = storedSync;
                         return kSuccess;
                       })});
}

// ---- Choice lists -----------------------------------------------------------

VLT_EXPORT VLTResult VLT_GetNumOfFaderStartModeIndex(uint32_t pid, uint32_t *count) {
  return choiceCount(pid, kFaderStartModes, count);
}
// The unnamed third parameter is ignored; mode selects one of the three texts.
VLT_EXPORT VLTResult VLT_GetFaderStartModeText(uint32_t pid, uint32_t mode, uint32_t,
                                               const char **text) {
  return choiceText(pid, mode, kFaderStartModes, _faderStartModeText, text);
}
VLT_EXPORT VLTResult VLT_GetNumOfCROSSFADERModeIndex(uint32_t pid, uint32_t *count) {
  return choiceCount(pid, kCrossfaderCurves, count);
}
VLT_EXPORT VLTResult VLT_GetCROSSFADERModeText(uint32_t pid, uint32_t index, uint32_t,
                                               const char **text) {
  return choiceText(pid, index, kCrossfaderCurves, _crossFaderModeText, text);
}

}  // extern "C"
