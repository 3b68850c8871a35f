/*
 * Keeps one table of the settings-file keys with their allowed values, built once, and answers
 * lookups and value checks against it. The table holds 129 entries: 17 plain ranges, three filter
 * keys, 108 effect-slot keys (three prefixes, six slots, six items each) and the usage-report
 * opt-out as a boolean. findOwnedKey and validValue both work on the vector that ownedKeys
 * returns.
 */
#include "tools/luma-k90/stored_keys.h"

namespace luma::cli {
namespace {

struct Range {
  const char *key;
  int64_t min;
  int64_t max;
};

// Keys of the routing, level and preference settings.
constexpr Range kPlainKeys[] = {
    {"Output0", 0, 7},
    {"Output1", 0, 7},
    {"Output2", 0, 7},
    {"MaxLevel", 0, 3},
    {"ControlTonLevel1", 0, 6},
    {"ControlTonLevel2", 0, 6},
    {"LoopButtonMode", 0, 1},
    {"LoopLength", 0, 6},
    {"PADMode", 0, 1},
    {"FaderStartMode", 0, 2},
    {"FaderStartSync", 0, 1},
    {"CRFaderCutLag", 0, 255},
    {"CRFaderSmoothing", 0, 3},
    {"TimeDispMode", 0, 1},
    {"HotcueCntDwn", 0, 1},
    {"RpmButtonMode", 0, 1},
    {"SlowSpeedStabilizer", 0, 1},
};

// Items of an effect slot, after "<bank>_BFX<slot>_".
constexpr Range kSlotItems[] = {{"Type", 0, 24},     {"SliderH", 0, 255}, {"SliderM", 0, 8},
                                {"SliderL", 0, 127}, {"Smoothing", 0, 1}, {"Q5mode", 0, 1}};

constexpr const char *kFilterKeys[] = {"BANKA_Filter", "BANKB_Filter", "TEMPORARY_Filter"};
constexpr const char *kSlotPrefixes[] = {"BANKA_BFX", "BANKB_BFX", "TEMP_BFX"};

std::vector<StoredKey> buildKeys() {
  std::vector<StoredKey> keys;
  for (const Range &r : kPlainKeys) keys.push_back({r.key, false, r.min, r.max, false});
  // Filter keys carry filter set, so validValue ignores their min and max and checks the value's
  // two bytes apart.
  for (const char *filter : kFilterKeys) keys.push_back({filter, false, 0, 0x0408, true});
  for (const char *prefix : kSlotPrefixes) {
    // Slot keys are spelled prefix, slot digit, underscore, item: for example "TEMP_BFX5_Q5mode".
    for (int slot = 0; slot < 6; ++slot) {
      for (const Range &item : kSlotItems)
        keys.push_back({std::string(prefix) + std::to_string(slot) + "_" + item.key, false,
                        item.min, item.max, false});
    }
  }
  keys.push_back({kUsageReportsOptOutKey, true, 0, 1, false});
  return keys;
}

}  // namespace

const std::vector<StoredKey> &ownedKeys() {
  // Built on the first call; the pointers findOwnedKey returns into it stay valid for the rest of
  // the program.
  static const std::vector<StoredKey> keys = buildKeys();
  return keys;
}

const StoredKey *findOwnedKey(std::string_view key) {
  for (const StoredKey &k : ownedKeys()) {
    // An exact, case-sensitive match; an unknown key gives nullptr.
    if (k.key == key) return &k;
  }
  return nullptr;
}

bool validValue(const StoredKey &key, int64_t value) {
  // The high byte is the type and the low byte the parameter: 0x0305 (773) passes as type 3,
  // parameter 5; 0x0109 fails on parameter 9, 0x0500 on type 5, and any negative value fails.
  if (key.filter) return value >= 0 && (value >> 8) <= 4 && (value & 0xFF) <= 8 && value <= 0xFFFF;
  // Inclusive bounds, so the boolean key takes 0 or 1.
  return value >= key.min && value <= key.max;
}

}  // namespace luma::cli
