// Fuzz target: the decoding of effect status records as a controller might
// send them. Any bytes must decode to indexes within the tables or be
// refused with 102.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Framework/Class/fx_status.h"
#include "Framework/include/LUMA-K90Setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  uint8_t record[VLT_FX_STATUS_SIZE] = {};
  std::memcpy(record, data, size < sizeof record ? size : sizeof record);
  uint8_t before[VLT_FX_STATUS_SIZE];
  std::memcpy(before, record, sizeof record);
  const uint32_t result = luma::framework::fx::decodeEffectStatus(record);
  if (result != VLT_RESULT_SUCCESS && result != VLT_RESULT_INVALID_ARGUMENT) std::abort();
  if (result == VLT_RESULT_SUCCESS) {
    if (record[0] > 4) std::abort();
    for (int slot = 0; slot < 6; ++slot)
      if (record[2 + 4 * slot] > 24) std::abort();
  }
  // Only the filter and the slot type bytes may change.
  for (size_t i = 0; i < sizeof record; ++i) {
    const bool typeByte = i == 0 || (i >= 2 && i < 26 && (i - 2) % 4 == 0);
    if (!typeByte && record[i] != before[i]) std::abort();
  }
  return 0;
}
