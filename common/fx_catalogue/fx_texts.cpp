// Names, units, end labels and value texts of an effect slot's sliders.
#include <string>

#include "common/fx_catalogue/fx_catalogue.h"
#include "common/fx_catalogue/fx_lookup.h"
#include "common/fx_catalogue/fx_tables.h"

namespace luma::fx {

namespace {

using detail::kBadArgument;
using detail::kSuccess;
using detail::put;
using detail::putLocalized;

// Text of a position of a text list starting at `first`; null outside it.
const char *textAt(std::span<const char *const> texts, int32_t first, int32_t position) {
  // Example: kOctave's texts start at -3, so position 2 is offset 5 and gives +2. Outside the list
  // the null becomes no text through put.
  const auto offset = detail::offsetOfPosition(first, texts.size(), position);
  return offset ? texts[*offset] : nullptr;
}

}  // namespace

// At least one of the beat and parameter name outputs must be given. Software types get no text
// for either name, and the level name is always an empty string rather than no text. The language
// argument is ignored, since localization comes only from the installed lookup.
uint32_t VLT_GetFxBankFxParamNameText(uint32_t /*productId*/, uint32_t menuIndex, uint32_t slot,
                                      uint32_t /*language*/, OptionalText *beatName,
                                      OptionalText *parameterName, OptionalText *levelName) {
  const auto type = detail::effectType(menuIndex, slot);
  if (!type || (beatName == nullptr && parameterName == nullptr)) return kBadArgument;
  const tables::BeatSlider *beat = tables::kBeatSliderOfType[*type];
  putLocalized(beatName, beat ? beat->nameKey : nullptr);
  putLocalized(parameterName, tables::kParameterNameKeyOfType[*type]);
  put(levelName, "");
  return kSuccess;
}

// Takes slot before menuIndex, unlike the other calls, while effectType still gets them in its own
// order. All three outputs are optional.
uint32_t VLT_GetFxBankFxParamUnitText(uint32_t /*productId*/, uint32_t slot, uint32_t menuIndex,
                                      uint32_t item, uint32_t /*language*/, OptionalText *unit,
                                      OptionalText *minLabel, OptionalText *maxLabel) {
  const auto type = detail::effectType(menuIndex, slot);
  if (!type) return kBadArgument;
  switch (item) {
    case detail::kBeatItem: {
      const tables::BeatSlider *beat = tables::kBeatSliderOfType[*type];
      // A software effect clears all three outputs.
      put(unit, beat ? beat->unit : nullptr);
      put(minLabel, beat ? beat->minLabel : nullptr);
      put(maxLabel, beat ? beat->maxLabel : nullptr);
      return kSuccess;
    }
    case detail::kParameterItem: {
      // Never null, so it is read without a check; no unit is ever given.
      const tables::ParameterSlider *parameter = tables::kParameterSliderOfType[*type];
      put(unit, nullptr);
      put(minLabel, parameter->minLabel);
      put(maxLabel, parameter->maxLabel);
      return kSuccess;
    }
    case detail::kLevelItem:
      put(unit, nullptr);
      put(minLabel, tables::kLevelMinLabel);
      put(maxLabel, tables::kLevelMaxLabel);
      return kSuccess;
    default:
      return kBadArgument;
  }
}

// Example: type 20 with item 2 and value 2 gives kFillTimeTexts[2], and item 3 with value 64 gives
// 64.
uint32_t VLT_GetFxBankFxParamValueText(uint32_t /*productId*/, uint32_t menuIndex, uint32_t slot,
                                       uint32_t item, int32_t value, uint32_t /*language*/,
                                       OptionalText *text) {
  const auto type = detail::effectType(menuIndex, slot);
  if (!type || text == nullptr) return kBadArgument;
  switch (item) {
    case detail::kBeatItem: {
      const tables::BeatSlider *beat = tables::kBeatSliderOfType[*type];
      // The text output is left unchanged here.
      if (beat == nullptr) return kSuccess;  // software effect: no beat texts
      put(text, textAt(beat->texts, beat->firstPosition, value));
      return kSuccess;
    }
    case detail::kParameterItem:
      // Parameter texts start at position 0, and a value outside them stores no text.
      put(text, textAt(tables::kParameterSliderOfType[*type]->texts, 0, value));
      return kSuccess;
    // Any value is printed in decimal, even one outside 0-127.
    case detail::kLevelItem:
      *text = std::to_string(value);
      return kSuccess;
    default:
      return kBadArgument;
  }
}

}  // namespace luma::fx
