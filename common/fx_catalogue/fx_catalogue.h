// The setup utility's effect-parameter catalogue: what the raw numbers of an
// effect bank mean on screen. For every effect type it names the beat and
// parameter sliders, gives their ranges, tick marks, position texts, the
// controller code of each beat position and the default positions, and says
// whether smoothing applies. It also holds the filter-parameter and 4-beat
// loop texts. The functions that read and write one bank item through the
// settings library are in fx_bank_calls.h (included here).
//
// Conventions shared by every function:
//  - the first argument is the product identifier (callers pass 20); the
//    catalogue serves the one model and does not look at it;
//  - language arguments are ignored (callers pass 99);
//  - the result is 100 for success and 102 for a bad argument, like the
//    library; a menu index above 22 or a slot above 5 is always 102;
//  - outputs go through caller pointers; a null output is simply not
//    written unless a function says otherwise. A text output that has no
//    text is set to std::nullopt.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/fx_catalogue/fx_bank_calls.h"

namespace luma::fx {

// Text output of the catalogue: std::nullopt stands for "no text".
using OptionalText = std::optional<std::string>;

// Name keys ("BeatEffectParamBeats", "FXFilterParam1", ...) are shown through
// the localized string table "common". The utility installs its lookup; the
// default answers the key itself, as a table without the key does.
using TextLookup = std::function<std::string(std::string_view table, std::string_view key)>;
void installTextLookup(TextLookup lookup);

// Effect type 0-27 of an effect pop-up entry: menu index 0-21 through the
// fixed menu table, 22 the slot's own software effect (type 22 + slot).
// Empty for a slot above 5 or a menu index above 22.
std::optional<uint32_t> GetFxTypeFromIndex(uint32_t slot, uint32_t menuIndex);

// True for the slots' software effects (types 22-27); false for a bad menu
// index or slot.
bool VLT_IsFxBankAppFx(uint32_t productId, uint32_t menuIndex, uint32_t slot);

// Localized names of the beat and parameter sliders (nullopt where the type
// has no such slider) and of the level/depth slider (an empty text).
// 102 when both beatName and parameterName are null.
uint32_t VLT_GetFxBankFxParamNameText(uint32_t productId, uint32_t menuIndex, uint32_t slot,
                                      uint32_t language, OptionalText *beatName,
                                      OptionalText *parameterName, OptionalText *levelName);

// Unit and end labels of slider `item` 1-3 (item 3: "Min" / "Max").
// Note the argument order: slot before menu index. 102 for another item.
uint32_t VLT_GetFxBankFxParamUnitText(uint32_t productId, uint32_t slot, uint32_t menuIndex,
                                      uint32_t item, uint32_t language, OptionalText *unit,
                                      OptionalText *minLabel, OptionalText *maxLabel);

// Text of a slider value: item 1 the text of beat position `value` (nullopt
// outside the range; software effects answer 100 and leave `text` as it
// was), item 2 the parameter text (nullopt outside the range), item 3 the
// number. 102 for item 0 or above 3, or a null `text`.
uint32_t VLT_GetFxBankFxParamValueText(uint32_t productId, uint32_t menuIndex, uint32_t slot,
                                       uint32_t item, int32_t value, uint32_t language,
                                       OptionalText *text);

// Controller beat code of beat position `position` (1-based; octave effects
// -3 to +3). 102 outside the range; software effects answer 100 and leave
// `code` as it was.
uint32_t VLT_GetFxBankFxBeatValue(uint32_t productId, uint32_t menuIndex, uint32_t slot,
                                  int32_t position, uint32_t *code);

// Beat position of controller code `code`; 102 when the type's list lacks
// the code or the type is a software effect.
uint32_t VLT_GetFxBankFxBeatIndex(uint32_t productId, uint32_t menuIndex, uint32_t slot,
                                  uint32_t code, int32_t *position);

// Default position of slider `item` 1-3 for the type (item 3: 0).
uint32_t VLT_GetFxBankFxDefaultParamIndex(uint32_t productId, uint32_t menuIndex, uint32_t slot,
                                          uint32_t item, int32_t *value);

// Range of slider `item` 1-3: minimum, maximum, number of tick marks and
// whether the slider stops only at tick marks (1) or anywhere (0).
uint32_t VLT_GetFxBankFxParamConfig(uint32_t productId, uint32_t menuIndex, uint32_t slot,
                                    uint32_t item, int32_t *minimum, int32_t *maximum,
                                    uint32_t *tickCount, uint8_t *tickMarksOnly);

// Whether the smoothing switch applies to the type; false for a bad menu
// index or slot.
bool VLT_IsFxBankFxSmoothingEnable(uint32_t productId, uint32_t menuIndex, uint32_t slot);
// Q5 mode applies to every effect type.
bool VLT_IsFxBankFXQ5ModeEnable(uint32_t productId, uint32_t menuIndex, uint32_t slot);
// Default smoothing and Q5 flags of a type: 0. 102 for a kind other than 0
// (beat effects) or a menu index above 22.
uint32_t VLT_GetFxBankDefaultFxSmoothing(uint32_t productId, uint32_t kind, uint32_t menuIndex,
                                         uint32_t *value);
uint32_t VLT_GetFxBankDefaultFXQ5Mode(uint32_t productId, uint32_t kind, uint32_t menuIndex,
                                      uint32_t *value);

// The bank filter's parameter slider (filter types 0-4; 102 above 4): the
// localized name "FXFilterParam<type + 1>", no unit, labels "1" / "9", the
// value shown one higher than stored, default 4.
uint32_t VLT_GetFxBankFilterParamNameText(uint32_t productId, uint32_t filterType,
                                          uint32_t language, OptionalText *name);
uint32_t VLT_GetFxBankFilterParamUnitText(uint32_t productId, uint32_t filterType,
                                          uint32_t language, OptionalText *unit,
                                          OptionalText *minLabel, OptionalText *maxLabel);
uint32_t VLT_GetFxBankFilterParamValueText(uint32_t productId, uint32_t filterType, int32_t value,
                                           uint32_t language, OptionalText *text);
uint32_t VLT_GetFxBankFilterDefaultParam(uint32_t productId, uint32_t filterType, uint32_t *value);

// The 4-beat loop length slider: unit "BEATS", labels "1/4" / "16", and the
// text of length index 0-6 (102 above 6 or for a null `text`).
uint32_t VLT_Get4BeatLoopButtonLengthInfoText(uint32_t productId, uint32_t language,
                                              OptionalText *unit, OptionalText *minLabel,
                                              OptionalText *maxLabel);
uint32_t VLT_Get4BeatLoopButtonLengthText(uint32_t productId, uint32_t index, uint32_t language,
                                          OptionalText *text);

}  // namespace luma::fx
