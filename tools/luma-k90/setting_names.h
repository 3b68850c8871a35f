// The readable names of every setting the command line reads and writes,
// grouped as the setup utility's pages: routing and level, the effects of
// bank A, bank B and the live bank, and the preferences.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/luma-k90/library.h"

namespace luma::cli {

enum class Group { Routing, BankA, BankB, Live, Preferences };

enum class Kind {
  Routing,  // index: routing channel 0-2
  OutputLevel,
  ControlTone,  // index: mixer channel 0-1
  FilterType,   // index: bank 0-2 (also for every effect kind below)
  FilterParam,
  SlotType,  // slot: 0-5
  SlotBeat,
  SlotParam,
  SlotLevel,
  SlotSmoothing,
  SlotQ5,
  FaderStart,
  FaderStartSync,
  Deck,  // index: row of the deck table
};

// How the values of a deck setting read.
enum class DeckValues { OnOff, LoopLength, CutLag, CrossfaderCurve, TimeMode, RpmButton };

struct DeckRow {
  const char *name;
  DeckValues values;
  decltype(&::VLT_GetPADModeIndex) Library::*get;
  decltype(&::VLT_SetPADModeIndex) Library::*set;
};

struct Setting {
  std::string name;
  Group group;
  Kind kind;
  uint32_t index = 0;
  uint32_t slot = 0;
};

inline constexpr uint32_t kBanks = 3;
inline constexpr uint32_t kLiveBank = 2;
inline constexpr uint32_t kSlots = 6;

// Every setting, in the order `show` prints them.
const std::vector<Setting> &allSettings();
// The setting called `name`, or null.
const Setting *findSetting(std::string_view name);
const DeckRow &deckRow(uint32_t index);
// "Routing and level", "Effects, bank A", ...
const char *groupTitle(Group group);
// "bankA", "bankB", "live" as in the names; "A", "B" and "live" are read too.
const char *bankName(uint32_t bank);

}  // namespace luma::cli
