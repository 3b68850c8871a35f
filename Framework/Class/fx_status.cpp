/*
 * Decodes an effect status record in place: the filter byte goes through filterTypeOfStatus, then
 * each slot's type byte goes through effectIndexOfStatus in slot order. A failed lookup returns at
 * once.
 */
#include "Framework/Class/fx_status.h"

#include "Framework/Class/fx_tables.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "platform/log.h"

namespace luma::framework::fx {

uint32_t decodeEffectStatus(uint8_t *record) {
  const uint8_t filterCode = record[kStatusFilterType];
  const std::optional<uint32_t> filterType = filterTypeOfStatus(filterCode);
  if (!filterType) {
    if (_debugLevel != 0) platform::logf("Error::ConvertFxStatus():Filter Type=%d", filterCode);
    return VLT_RESULT_INVALID_ARGUMENT;
  }
  record[kStatusFilterType] = static_cast<uint8_t>(*filterType);
  // Slots run from 0 to kSlots-1, so effectIndexOfStatus always gets a row that exists in its
  // per-slot table.
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    uint8_t &type = record[statusSlotType(slot)];
    const std::optional<uint32_t> effect = effectIndexOfStatus(slot, type);
    if (!effect) {
      if (_debugLevel != 0) platform::logf("Error::ConvertFxStatus():FxType=%d", type);
      return VLT_RESULT_INVALID_ARGUMENT;
    }
    type = static_cast<uint8_t>(*effect);
  }
  return VLT_RESULT_SUCCESS;
}

}  // namespace luma::framework::fx
