// Values of the named settings: which values a setting takes (its texts or
// its range of numbers), reading them into texts, parsing what the user
// typed, and reading and writing them through the library.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/luma-k90/library.h"
#include "tools/luma-k90/setting_names.h"

namespace luma::cli {

struct Choice {
  uint32_t stored;   // the number the settings file keeps
  std::string text;  // what the user reads and types
};

// The values a setting takes: a list of texts, or the numbers min to max.
struct Domain {
  std::vector<Choice> choices;
  uint32_t min = 0;
  uint32_t max = 0;
  // The slot's effect has no such slider (the software effects).
  bool none = false;
};

// The effect slot a beat or parameter value belongs to: its menu index.
using EffectOf = std::optional<uint32_t>;

Domain domainOf(const Library &lib, const Setting &setting, EffectOf effect = {});

// A text of the domain (case and spaces ignored) or, failing that, a
// number in its stored range. Empty when neither.
std::optional<uint32_t> parseValue(const Domain &domain, std::string_view text);
// The text of a stored number; the number itself outside the domain.
std::string formatValue(const Domain &domain, uint32_t stored);
// "ECHO, REVERB, ..." or "0-127", for error messages.
std::string describeDomain(const Domain &domain);

struct Read {
  uint32_t result = VLT_RESULT_INVALID_ARGUMENT;
  uint32_t value = 0;
  bool ok() const { return result == VLT_RESULT_SUCCESS; }
};

// The stored value, through the library's getter.
Read readStored(const Library &lib, const Setting &setting);
// The stored effect (menu index) of the setting's slot; empty when unread.
EffectOf storedEffect(const Library &lib, const Setting &setting);

// The controller's effect status record of each bank, when it was read.
using StatusRecord = std::array<uint8_t, 38>;
struct ControllerState {
  std::array<std::optional<StatusRecord>, kBanks> banks;
};
ControllerState readControllerState(const Library &lib);
std::optional<StatusRecord> readBankStatus(const Library &lib, uint32_t bank);

// The controller's value of an effect setting; empty for the others or
// when that bank could not be read.
std::optional<uint32_t> liveValue(const ControllerState &state, const Setting &setting);
std::optional<uint32_t> liveValueIn(const StatusRecord &record, const Setting &setting);
EffectOf liveEffect(const ControllerState &state, const Setting &setting);

// Writes a parsed value. `send` only matters for the effect settings (the
// others are sent to every connected controller by the library). Answers
// the library's result: 100, or the first result that was not.
uint32_t writeValue(const Library &lib, const Setting &setting, uint32_t value, bool send);

// Whether the setting can be stored without being sent (--no-send).
bool canStoreWithoutSending(const Setting &setting);

}  // namespace luma::cli
