// Decoding of the effect status record that the controller reports for a
// bank: device codes become the user-facing indexes.
#pragma once

#include <cstdint>

namespace luma::framework::fx {

// Turns byte 0 into the filter type index and each slot's type byte into
// its effect index, in place; the other bytes stay as sent. An undecodable
// code ends the decoding with 102 (entries before it stay decoded) and is
// logged when the debug level is not 0; otherwise 100.
uint32_t decodeEffectStatus(uint8_t *record);

}  // namespace luma::framework::fx
