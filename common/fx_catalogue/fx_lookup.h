// Helpers shared by the catalogue's sources: results, argument checks, the
// lookup of an effect's type and the writing of text outputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "Framework/include/LUMA-K90Setup.h"
#include "common/fx_catalogue/fx_catalogue.h"

namespace luma::fx::detail {

inline constexpr uint32_t kSuccess = VLT_RESULT_SUCCESS;
inline constexpr uint32_t kBadArgument = VLT_RESULT_INVALID_ARGUMENT;
inline constexpr uint32_t kBeatEffectKind = 0;

// Slider items of a slot (item 0 is the effect type itself).
inline constexpr uint32_t kBeatItem = 1;
inline constexpr uint32_t kParameterItem = 2;
inline constexpr uint32_t kLevelItem = 3;

bool isValidSlot(uint32_t slot);

// Effect type 0-27 of a menu index in a slot; empty for a menu index above
// 22 or a slot above 5.
std::optional<uint32_t> effectType(uint32_t menuIndex, uint32_t slot);

// The slots' own software effects, types 22-27.
bool isSoftwareEffect(uint32_t type);

// Offset of slider position `position` in a list of `count` positions that
// starts at position `first`; empty outside the list.
std::optional<std::size_t> offsetOfPosition(int32_t first, std::size_t count, int32_t position);

// Writes `text` (null: no text) to a text output that may be null.
void put(OptionalText *out, const char *text);
// Writes the text behind name key `key` in the "common" table (null key: no
// text) to a text output that may be null.
void putLocalized(OptionalText *out, const char *key);
std::string localizedCommonText(const char *key);

}  // namespace luma::fx::detail
