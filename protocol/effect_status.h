// The effect status record: the answer of the beat-effect status read for
// one bank, and the bank codes that name a bank on the wire.
#pragma once

#include <cstdint>

namespace luma::protocol {

// Bank codes of the effect writes and of the status read's wValue high byte.
inline constexpr uint16_t kBankCodeA = 0;
inline constexpr uint16_t kBankCodeB = 1;
inline constexpr uint16_t kBankCodeTemporary = 4;

// wValue of the status read for a bank code.
constexpr uint16_t effectStatusValue(uint16_t bankCode) {
  return static_cast<uint16_t>(bankCode << 8);
}

inline constexpr unsigned kEffectStatusSize = 38;
inline constexpr unsigned kEffectSlots = 6;

// Byte offsets in the record.
inline constexpr unsigned kStatusFilterType = 0;
inline constexpr unsigned kStatusFilterParameter = 1;
inline constexpr unsigned kStatusFirstSlot = 2;        // 4 bytes per slot
inline constexpr unsigned kStatusFirstSmoothing = 26;  // 1 byte per slot
inline constexpr unsigned kStatusFirstQ5Mode = 32;     // 1 byte per slot

// A slot's four items (type, beat, parameter, depth) follow each other.
constexpr unsigned statusSlotItem(unsigned slot, unsigned item) {
  return kStatusFirstSlot + 4 * slot + item;
}

}  // namespace luma::protocol
