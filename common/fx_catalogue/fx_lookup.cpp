// Effect types of the pop-up entries, argument checks and text outputs.
#include "common/fx_catalogue/fx_lookup.h"

#include <utility>

#include "common/fx_catalogue/fx_tables.h"

namespace luma::fx {

namespace {

// Single process-wide lookup, built on first use and empty until installTextLookup fills it;
// localizedCommonText reads it on every call.
TextLookup &textLookup() {
  static TextLookup lookup;
  return lookup;
}

}  // namespace

// Replaces the lookup used by all later localizedCommonText calls; installing one that tests false
// brings back the fallback that returns keys unchanged.
void installTextLookup(TextLookup lookup) {
  textLookup() = std::move(lookup);
}

// Takes slot first, unlike detail::effectType. Example: menu index 22 in slot 3 gives type 25,
// while menu index 1 gives 18 from the table whatever the slot.
std::optional<uint32_t> GetFxTypeFromIndex(uint32_t slot, uint32_t menuIndex) {
  if (!detail::isValidSlot(slot) || menuIndex >= tables::kMenuEntryCount) return std::nullopt;
  if (menuIndex == tables::kSoftwareMenuIndex) return tables::kFirstSoftwareType + slot;
  return tables::kMenuIndexToType[menuIndex];
}

// Menu index 22 is the only entry that maps to a type of 22 or more, so this is true just for that
// entry in a valid slot; productId is ignored.
bool VLT_IsFxBankAppFx(uint32_t /*productId*/, uint32_t menuIndex, uint32_t slot) {
  const auto type = detail::effectType(menuIndex, slot);
  return type && detail::isSoftwareEffect(*type);
}

namespace detail {

bool isValidSlot(uint32_t slot) {
  return slot < tables::kSlotCount;
}

std::optional<uint32_t> effectType(uint32_t menuIndex, uint32_t slot) {
  return GetFxTypeFromIndex(slot, menuIndex);
}

bool isSoftwareEffect(uint32_t type) {
  return type >= tables::kFirstSoftwareType;
}

std::optional<std::size_t> offsetOfPosition(int32_t first, std::size_t count, int32_t position) {
  // Widened to 64 bits so the difference cannot overflow. Example: with first -3 and count 7,
  // position 0 gives 3, and position 4 gives 7 and is refused.
  const int64_t offset = int64_t{position} - first;
  if (offset < 0 || offset >= static_cast<int64_t>(count)) return std::nullopt;
  return static_cast<std::size_t>(offset);
}

void put(OptionalText *out, const char *text) {
  // A null output means the caller does not want this text; a null text stores no text rather than
  // an empty string.
  if (out == nullptr) return;
  if (text == nullptr) {
    *out = std::nullopt;
  } else {
    *out = std::string(text);
  }
}

void putLocalized(OptionalText *out, const char *key) {
  if (out == nullptr) return;
  if (key == nullptr) {
    *out = std::nullopt;
  } else {
    *out = localizedCommonText(key);
  }
}

std::string localizedCommonText(const char *key) {
  const TextLookup &lookup = textLookup();
  // Without an installed lookup the key itself is returned, e.g. BeatEffectParamSpeed.
  return lookup ? lookup("common", key) : std::string(key);
}

}  // namespace detail

}  // namespace luma::fx
