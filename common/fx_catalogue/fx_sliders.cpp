// Beat codes, default positions, slider ranges and the smoothing and Q5
// switches of an effect slot.
#include <algorithm>

#include "common/fx_catalogue/fx_catalogue.h"
#include "common/fx_catalogue/fx_lookup.h"
#include "common/fx_catalogue/fx_tables.h"

namespace luma::fx {

namespace {

using detail::kBadArgument;
using detail::kSuccess;

// Item 0 (the type) and any item above 3 get null, which callers turn into kBadArgument; type must
// already be below kTypeCount, as effectType guarantees. The level config is the same for every
// type.
const tables::SliderConfig *sliderConfig(uint32_t type, uint32_t item) {
  switch (item) {
    case detail::kBeatItem:
      return &tables::kBeatConfigOfType[type];
    case detail::kParameterItem:
      return &tables::kParameterConfigOfType[type];
    case detail::kLevelItem:
      return &tables::kLevelConfig;
    default:
      return nullptr;
  }
}

// Same item rules as sliderConfig; the level default does not depend on the type.
std::optional<int32_t> defaultPosition(uint32_t type, uint32_t item) {
  switch (item) {
    case detail::kBeatItem:
      return tables::kDefaultPositionsOfType[type].beat;
    case detail::kParameterItem:
      return tables::kDefaultPositionsOfType[type].parameter;
    case detail::kLevelItem:
      return tables::kDefaultLevel;
    default:
      return std::nullopt;
  }
}

// Defaults of the switches depend on nothing but a valid kind and entry.
uint32_t switchDefault(uint32_t kind, uint32_t menuIndex, uint32_t value, uint32_t *out) {
  // The slot is not taken, so only kind and menu index are checked; value is one of the table
  // constants.
  if (kind != detail::kBeatEffectKind || menuIndex >= tables::kMenuEntryCount || out == nullptr) {
    return kBadArgument;
  }
  *out = value;
  return kSuccess;
}

}  // namespace

// Maps a slider position to its controller code. Example: type 10 uses kOctave with first position
// -3, so position 0 is offset 3 and gives code 51.
uint32_t VLT_GetFxBankFxBeatValue(uint32_t /*productId*/, uint32_t menuIndex, uint32_t slot,
                                  int32_t position, uint32_t *code) {
  const auto type = detail::effectType(menuIndex, slot);
  if (!type || code == nullptr) return kBadArgument;
  const tables::BeatSlider *beat = tables::kBeatSliderOfType[*type];
  // The code output is left unchanged in this case.
  if (beat == nullptr) return kSuccess;  // software effect: no beat codes
  const auto offset = detail::offsetOfPosition(beat->firstPosition, beat->codes.size(), position);
  if (!offset) return kBadArgument;
  *code = beat->codes[*offset];
  return kSuccess;
}

// Inverse of VLT_GetFxBankFxBeatValue by linear search, where the first matching code wins.
// Example: code 17 in kBeats32nTo16 sits at offset 4, so it gives position 5. Unlike the forward
// call, this call refuses a software effect.
uint32_t VLT_GetFxBankFxBeatIndex(uint32_t /*productId*/, uint32_t menuIndex, uint32_t slot,
                                  uint32_t code, int32_t *position) {
  const auto type = detail::effectType(menuIndex, slot);
  if (!type || position == nullptr) return kBadArgument;
  const tables::BeatSlider *beat = tables::kBeatSliderOfType[*type];
  if (beat == nullptr) return kBadArgument;
  const auto found = std::find(beat->codes.begin(), beat->codes.end(), code);
  if (found == beat->codes.end()) return kBadArgument;
  *position = beat->firstPosition + static_cast<int32_t>(found - beat->codes.begin());
  return kSuccess;
}

// Example: type 2 gives 7 for item 1 and 8 for item 2; item 3 gives the level default whatever the
// type.
uint32_t VLT_GetFxBankFxDefaultParamIndex(uint32_t /*productId*/, uint32_t menuIndex, uint32_t slot,
                                          uint32_t item, int32_t *value) {
  const auto type = detail::effectType(menuIndex, slot);
  if (!type || value == nullptr) return kBadArgument;
  const auto position = defaultPosition(*type, item);
  if (!position) return kBadArgument;
  *value = *position;
  return kSuccess;
}

// Every output is optional, and a null pointer just skips that field. Types without a slider still
// succeed and report the zeros of kNoSlider.
uint32_t VLT_GetFxBankFxParamConfig(uint32_t /*productId*/, uint32_t menuIndex, uint32_t slot,
                                    uint32_t item, int32_t *minimum, int32_t *maximum,
                                    uint32_t *tickCount, uint8_t *tickMarksOnly) {
  const auto type = detail::effectType(menuIndex, slot);
  if (!type) return kBadArgument;
  const tables::SliderConfig *config = sliderConfig(*type, item);
  if (config == nullptr) return kBadArgument;
  if (minimum) *minimum = config->minimum;
  if (maximum) *maximum = config->maximum;
  if (tickCount) *tickCount = config->tickCount;
  if (tickMarksOnly) *tickMarksOnly = config->tickMarksOnly ? 1 : 0;
  return kSuccess;
}

// False for an invalid entry as well as for types whose table flag is off.
bool VLT_IsFxBankFxSmoothingEnable(uint32_t /*productId*/, uint32_t menuIndex, uint32_t slot) {
  const auto type = detail::effectType(menuIndex, slot);
  return type && tables::kSmoothingOfType[*type];
}

// True for any arguments, valid or not.
bool VLT_IsFxBankFXQ5ModeEnable(uint32_t /*productId*/, uint32_t /*menuIndex*/, uint32_t /*slot*/) {
  return true;
}

// Both switch defaults go through switchDefault, so they share its checks and differ only in the
// constant.
uint32_t VLT_GetFxBankDefaultFxSmoothing(uint32_t /*productId*/, uint32_t kind, uint32_t menuIndex,
                                         uint32_t *value) {
  return switchDefault(kind, menuIndex, tables::kDefaultSmoothing, value);
}

uint32_t VLT_GetFxBankDefaultFXQ5Mode(uint32_t /*productId*/, uint32_t kind, uint32_t menuIndex,
                                      uint32_t *value) {
  return switchDefault(kind, menuIndex, tables::kDefaultQ5Mode, value);
}

}  // namespace luma::fx
