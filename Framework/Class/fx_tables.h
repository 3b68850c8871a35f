// Effect banks: filter types, beat effect types and the effect index the
// user picks per slot, with their device codes, defaults and settings keys.
// The tables themselves are the library's exported arrays (fx_tables.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Framework/include/LUMA-K90Setup.h"
#include "protocol/effect_status.h"

namespace luma::framework::fx {

inline constexpr uint32_t kBanks = 3;  // bank A, bank B, temporary bank
inline constexpr uint32_t kSlots = 6;
inline constexpr uint32_t kItems = 4;  // type, beat, parameter, depth
inline constexpr uint32_t kStatusRecordSize = VLT_FX_STATUS_SIZE;
static_assert(kStatusRecordSize == protocol::kEffectStatusSize);

inline constexpr uint32_t kFilterTypes = 5;
inline constexpr uint32_t kMaxFilterParameter = 8;
inline constexpr uint32_t kDefaultFilterType = 0;
inline constexpr uint32_t kDefaultFilterParameter = 4;

inline constexpr uint32_t kFxTypes = 28;
// Effect indexes 0-21 are the same for every slot; 22 is the slot's own
// effect and is the last one offered; the setters also take 23 and 24.
inline constexpr uint32_t kCommonEffectIndexes = 22;
inline constexpr uint32_t kOfferedEffectIndexes = 23;
inline constexpr uint32_t kMaxSettableEffectIndex = 24;

inline constexpr uint32_t kItemType = 0;
inline constexpr uint32_t kItemBeat = 1;
inline constexpr uint32_t kItemParameter = 2;
inline constexpr uint32_t kItemDepth = 3;
inline constexpr uint32_t kMaxFxParameter = 8;
inline constexpr uint32_t kMaxFxDepth = 127;

// Byte offsets in the effect status record.
inline constexpr uint32_t kStatusFilterType = protocol::kStatusFilterType;
constexpr uint32_t statusSlotType(uint32_t slot) {
  return protocol::statusSlotItem(slot, kItemType);
}

// Type number for an effect index of a slot; empty for an index above 24.
std::optional<uint32_t> effectTypeOf(uint32_t slot, uint32_t effectIndex);

// Filter type index whose reported status code is `code`.
std::optional<uint32_t> filterTypeOfStatus(uint8_t code);
// Effect index of a slot whose type has device code `code`.
std::optional<uint32_t> effectIndexOfStatus(uint32_t slot, uint8_t code);

// Whether a stored slot item value (its low 8 bits) may be reported.
bool isValidStoredItem(uint32_t item, uint32_t value);

// Settings keys.
std::string filterKey(uint32_t bank);
std::string slotItemKey(uint32_t bank, uint32_t slot, uint32_t item);
std::string smoothingKey(uint32_t bank, uint32_t slot);
std::string q5ModeKey(uint32_t bank, uint32_t slot);

}  // namespace luma::framework::fx
