/*
 * Builds, once, the ordered list of named settings the command line knows, from fixed tables. The
 * list holds three USB routing channels, the output level and two control-tone channels. Then, for
 * each of the three banks, it holds a filter type and parameter plus six items in each of six
 * slots. Last come the nine deck preferences, with the two fader-start settings inserted after the
 * pad-mode row. allSettings caches the list in a function-local static, and findSetting scans it
 * by name, so this order is both the order shown and the order other code walks. deckRow and
 * bankName look up the fixed tables by index.
 */
#include "tools/luma-k90/setting_names.h"

#include <array>

namespace luma::cli {
namespace {

// Each row pairs a name and value kind with the Library member getter and setter for it. The row's
// position is the index a Kind::Deck setting carries, and kDeckKeys in the settings document
// follows the same order, so reordering rows changes which getter and key an index reaches.
constexpr std::array<DeckRow, 9> kDeckRows = {{
    {"pref.loop-button", DeckValues::OnOff, &Library::VLT_Get4BEATLOOPBUTTONTypeIndex,
     &Library::VLT_Set4BEATLOOPBUTTONTypeIndex},
    {"pref.loop-length", DeckValues::LoopLength, &Library::VLT_GetCurrent4BeatLoopButtonLengthIndex,
     &Library::VLT_Set4BeatLoopButtonLengthIndex},
    {"pref.pad-mode", DeckValues::OnOff, &Library::VLT_GetPADModeIndex,
     &Library::VLT_SetPADModeIndex},
    {"pref.cut-lag", DeckValues::CutLag, &Library::VLT_GetCROSSFADERCUTLAGIndex,
     &Library::VLT_SetCROSSFADERCUTLAGIndex},
    {"pref.crossfader-curve", DeckValues::CrossfaderCurve,
     &Library::VLT_GetCurrentCROSSFADERModeIndex, &Library::VLT_SetCROSSFADERCUTLAGModeIndex},
    {"pref.time-mode", DeckValues::TimeMode, &Library::VLT_GetTimeModeIndex,
     &Library::VLT_SetTimeModeIndex},
    {"pref.hot-cue-countdown", DeckValues::OnOff, &Library::VLT_GetHotCueCntDwnIndex,
     &Library::VLT_SetHotCueCntDwnIndex},
    {"pref.rpm-button", DeckValues::RpmButton, &Library::VLT_GetRpmButtonModeIndex,
     &Library::VLT_SetRpmButtonModeIndex},
    {"pref.slow-speed-stabilizer", DeckValues::OnOff, &Library::VLT_GetSlowSpeedStabilizerModeIndex,
     &Library::VLT_SetSlowSpeedStabilizerModeIndex},
}};

// Indexed by bank number 0-2, in the same order as bankName's names.
constexpr std::array<Group, kBanks> kBankGroups = {Group::BankA, Group::BankB, Group::Live};

struct SlotItemName {
  const char *suffix;
  Kind kind;
};
constexpr std::array<SlotItemName, 6> kSlotItems = {{{"type", Kind::SlotType},
                                                     {"beat", Kind::SlotBeat},
                                                     {"param", Kind::SlotParam},
                                                     {"level", Kind::SlotLevel},
                                                     {"smoothing", Kind::SlotSmoothing},
                                                     {"q5", Kind::SlotQ5}}};

void addRouting(std::vector<Setting> &all) {
  // Names count from 1 while the stored index counts from 0: channel 0 becomes "routing.usb1".
  for (uint32_t channel = 0; channel < 3; ++channel)
    all.push_back(
        {"routing.usb" + std::to_string(channel + 1), Group::Routing, Kind::Routing, channel});
  all.push_back({"level", Group::Routing, Kind::OutputLevel});
  for (uint32_t channel = 0; channel < 2; ++channel)
    all.push_back({"control-tone.ch" + std::to_string(channel + 1), Group::Routing,
                   Kind::ControlTone, channel});
}

void addBank(std::vector<Setting> &all, uint32_t bank) {
  const std::string prefix = std::string("fx.") + bankName(bank) + ".";
  const Group group = kBankGroups[bank];
  all.push_back({prefix + "filter.type", group, Kind::FilterType, bank});
  all.push_back({prefix + "filter.param", group, Kind::FilterParam, bank});
  // Slot-major order: all six items of slot1 come before slot2, so bank 0 yields
  // "fx.bankA.slot1.type" first and "fx.bankA.slot6.q5" last, 2 + 36 settings per bank.
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    for (const SlotItemName &item : kSlotItems)
      all.push_back({prefix + "slot" + std::to_string(slot + 1) + "." + item.suffix, group,
                     item.kind, bank, slot});
  }
}

void addPreferences(std::vector<Setting> &all) {
  for (uint32_t row = 0; row < kDeckRows.size(); ++row) {
    // The row number becomes the setting's index, which deckRow later resolves back to this row.
    all.push_back({kDeckRows[row].name, Group::Preferences, Kind::Deck, row});
    // Fader start follows the loop and pad settings, as on the controller.
    if (kDeckRows[row].get == &Library::VLT_GetPADModeIndex) {
      all.push_back({"pref.fader-start", Group::Preferences, Kind::FaderStart});
      all.push_back({"pref.fader-start-sync", Group::Preferences, Kind::FaderStartSync});
    }
  }
}

std::vector<Setting> buildSettings() {
  std::vector<Setting> all;
  addRouting(all);
  for (uint32_t bank = 0; bank < kBanks; ++bank) addBank(all, bank);
  addPreferences(all);
  return all;
}

}  // namespace

const std::vector<Setting> &allSettings() {
  // Built on the first call; a function-local static is initialised once and lives for the whole
  // program, so findSetting may hand out pointers into it.
  static const std::vector<Setting> settings = buildSettings();
  return settings;
}

const Setting *findSetting(std::string_view name) {
  for (const Setting &setting : allSettings()) {
    // Exact, case-sensitive comparison; the first match wins.
    if (setting.name == name) return &setting;
  }
  return nullptr;
}

const DeckRow &deckRow(uint32_t index) {
  // at() throws std::out_of_range for an index of 9 or more.
  return kDeckRows.at(index);
}

const char *groupTitle(Group group) {
  switch (group) {
    case Group::Routing:
      return "Routing and level";
    case Group::BankA:
      return "Effects, bank A";
    case Group::BankB:
      return "Effects, bank B";
    case Group::Live:
      return "Effects, live";
    case Group::Preferences:
      return "Preferences";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

const char *bankName(uint32_t bank) {
  static constexpr const char *kNames[kBanks] = {"bankA", "bankB", "live"};
  // An out-of-range bank gives an empty name rather than reading past the array.
  return bank < kBanks ? kNames[bank] : "";
}

}  // namespace luma::cli
