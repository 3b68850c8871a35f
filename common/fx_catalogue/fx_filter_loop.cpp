// Texts of the bank filter's parameter slider and of the 4-beat loop length.
#include <cstdio>
#include <string>

#include "common/fx_catalogue/fx_catalogue.h"
#include "common/fx_catalogue/fx_lookup.h"
#include "common/fx_catalogue/fx_tables.h"

namespace luma::fx {

namespace {

using detail::kBadArgument;
using detail::kSuccess;
using detail::put;

// Accepts types from 0 up to but not including tables::kFilterTypeCount; every filter function
// answers kBadArgument for anything else.
bool isValidFilterType(uint32_t filterType) {
  return filterType < tables::kFilterTypeCount;
}

}  // namespace

uint32_t VLT_GetFxBankFilterParamNameText(uint32_t /*productId*/, uint32_t filterType,
                                          uint32_t /*language*/, OptionalText *name) {
  if (!isValidFilterType(filterType) || name == nullptr) return kBadArgument;
  char key[32];
  // The key number is one above the type, so type 0 looks up the key formatted with 1; snprintf
  // truncates rather than overruns the 32-byte buffer.
  snprintf(key, sizeof key, tables::kFilterNameKeyFormat, static_cast<int>(filterType + 1));
  *name = detail::localizedCommonText(key);
  return kSuccess;
}

uint32_t VLT_GetFxBankFilterParamUnitText(uint32_t /*productId*/, uint32_t filterType,
                                          uint32_t /*language*/, OptionalText *unit,
                                          OptionalText *minLabel, OptionalText *maxLabel) {
  if (!isValidFilterType(filterType)) return kBadArgument;
  // The unit is set to no text rather than left as it was, so a caller reusing an output sees it
  // cleared.
  put(unit, nullptr);
  put(minLabel, tables::kFilterMinLabel);
  put(maxLabel, tables::kFilterMaxLabel);
  return kSuccess;
}

uint32_t VLT_GetFxBankFilterParamValueText(uint32_t /*productId*/, uint32_t filterType,
                                           int32_t value, uint32_t /*language*/,
                                           OptionalText *text) {
  if (!isValidFilterType(filterType) || text == nullptr) return kBadArgument;
  *text = std::to_string(int64_t{value} + 1);
  return kSuccess;
}

uint32_t VLT_GetFxBankFilterDefaultParam(uint32_t /*productId*/, uint32_t filterType,
                                         uint32_t *value) {
  // The default is the same for every valid filter type; the type is only checked.
  if (!isValidFilterType(filterType) || value == nullptr) return kBadArgument;
  *value = tables::kFilterDefaultParameter;
  return kSuccess;
}

// Nothing here can be refused, so this always answers success; null outputs are just skipped.
uint32_t VLT_Get4BeatLoopButtonLengthInfoText(uint32_t /*productId*/, uint32_t /*language*/,
                                              OptionalText *unit, OptionalText *minLabel,
                                              OptionalText *maxLabel) {
  put(unit, tables::kLoopLengthUnit);
  put(minLabel, tables::kLoopLengthMinLabel);
  put(maxLabel, tables::kLoopLengthMaxLabel);
  return kSuccess;
}

uint32_t VLT_Get4BeatLoopButtonLengthText(uint32_t /*productId*/, uint32_t index,
                                          uint32_t /*language*/, OptionalText *text) {
  // The index is checked against the table's size, so an index equal to the number of texts
  // already answers kBadArgument.
  if (index >= tables::kLoopLengthTexts.size() || text == nullptr) return kBadArgument;
  *text = tables::kLoopLengthTexts[index];
  return kSuccess;
}

}  // namespace luma::fx
