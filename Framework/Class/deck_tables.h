// Deck and performance settings: one row per simple setting (range, how the
// index becomes the device word, request, key, default), plus fader start.
// The exported tables live in deck_tables.cpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "Framework/Class/call_frame.h"
#include "Framework/include/LUMA-K90Setup.h"

namespace luma::framework::deck {

struct SettingRow {
  uint32_t maxIndex;
  SendFunction send;  // the request that carries the setting
  const char *key;
  uint32_t defaultIndex;
  const uint32_t *codes;  // device word per index; null: index × 0x100
};

enum class Setting {
  LoopButtonType,
  LoopLength,
  PadMode,
  CrossfaderCutLag,
  CrossfaderCurve,
  TimeMode,
  HotCueCountdown,
  RpmButtonMode,
  SlowSpeedStabilizer,
};

// Indexed by Setting.
inline const std::array<SettingRow, 9> kSettingRows = {{
    {1, Set4BEATLOOPBUTTONTYPESetting, "LoopButtonMode", 0, nullptr},
    {7, Set4BeatLoopButtonLength, "LoopLength", 5, _convTable_LoopLength},
    {1, SetPADModeSetting, "PADMode", 0, nullptr},
    {255, SetCROSSFADERCUTLAGSetting, "CRFaderCutLag", 7, nullptr},
    {3, SetCROSSFADERFADESetting, "CRFaderSmoothing", 1, _convTable_CrossFaderFade},
    {1, SetTimeModeSetting, "TimeDispMode", 1, nullptr},
    {1, SetHotCueCntDwnSetting, "HotcueCntDwn", 1, nullptr},
    {1, SetRpmButtonMode, "RpmButtonMode", 0, nullptr},
    {1, SetSlowSpeedStabilizerMode, "SlowSpeedStabilizer", 0, nullptr},
}};

inline const SettingRow &row(Setting setting) {
  return kSettingRows[static_cast<size_t>(setting)];
}

inline uint16_t settingWord(const SettingRow &r, uint32_t index) {
  return static_cast<uint16_t>(r.codes != nullptr ? r.codes[index] : index * 0x100);
}

inline constexpr uint32_t kCrossfaderCurves = 4;
inline constexpr uint32_t kFaderStartModes = 3;
inline constexpr uint32_t kMaxFaderStartSync = 1;
inline constexpr const char *kFaderStartModeKey = "FaderStartMode";
inline constexpr const char *kFaderStartSyncKey = "FaderStartSync";

}  // namespace luma::framework::deck
