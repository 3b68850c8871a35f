/*
 * Binds the library's getters and setters by name into RestoreFunctions, then replays the
 * settings. The product ID is looked up from the device name. Routing and levels are sent again,
 * each of the three banks gets its filter, slot items, smoothing and Q5 mode, and the nine deck
 * settings come last. Any function pointer may be null: got() treats a missing getter as no value
 * and call() skips a missing setter, so a partial library restores what it can.
 */
#include "common/restore/restore_settings.h"

namespace luma::restore {

namespace {

// Used as bank indexes 0 to 2, passed straight to the library's bank getters and setters.
constexpr uint32_t kBanks = 3;  // bank A, bank B, the temporary bank
constexpr uint32_t kSlots = 6;
constexpr uint32_t kSlotItems = 4;  // type, beat, parameter, depth
constexpr uint32_t kRoutingChannels = 3;
constexpr uint32_t kSend = 1;
// Passed as the controller argument to every bank setter.
constexpr VLTDeviceInterfaceRef kController0 = nullptr;

struct DeckSettingNames {
  const char *getter;
  const char *setter;
};
// Entry i feeds fn.deck[i], so this order must match the order listed in RestoreFunctions; each
// getter is paired with the setter on its own line.
constexpr DeckSettingNames kDeckSettings[kDeckSettingCount] = {
    {"VLT_Get4BEATLOOPBUTTONTypeIndex", "VLT_Set4BEATLOOPBUTTONTypeIndex"},
    {"VLT_GetCurrent4BeatLoopButtonLengthIndex", "VLT_Set4BeatLoopButtonLengthIndex"},
    {"VLT_GetPADModeIndex", "VLT_SetPADModeIndex"},
    {"VLT_GetCROSSFADERCUTLAGIndex", "VLT_SetCROSSFADERCUTLAGIndex"},
    {"VLT_GetCROSSFADERCUTLAGModeIndex", "VLT_SetCROSSFADERCUTLAGModeIndex"},
    {"VLT_GetTimeModeIndex", "VLT_SetTimeModeIndex"},
    {"VLT_GetHotCueCntDwnIndex", "VLT_SetHotCueCntDwnIndex"},
    {"VLT_GetRpmButtonModeIndex", "VLT_SetRpmButtonModeIndex"},
    {"VLT_GetSlowSpeedStabilizerModeIndex", "VLT_SetSlowSpeedStabilizerModeIndex"},
};

// A getter that is missing or does not answer 100 hands out nothing.
template <typename Function, typename... Args>
bool got(Function function, Args... args) {
  // A value exists only when the function is present and reports success, so callers read their
  // out-parameters only after this returns true.
  return function != nullptr && function(args...) == VLT_RESULT_SUCCESS;
}

template <typename Function, typename... Args>
void call(Function function, Args... args) {
  if (function != nullptr) function(args...);
}

void restoreRoutingAndLevels(const RestoreFunctions &fn, uint32_t pid) {
  // Routing is sent again for channels 0, 1 and 2, one call each.
  for (uint32_t channel = 0; channel < kRoutingChannels; ++channel) {
    call(fn.resendRouting, pid, channel);
  }
  call(fn.resendOutputLevel, pid);
  // Does nothing on this model; kept in its place of the order.
  call(fn.resendMidiChannel, pid);
}

void restoreSlotItems(const RestoreFunctions &fn, uint32_t pid, uint32_t bank, uint32_t slot) {
  uint32_t items[kSlotItems] = {};
  for (uint32_t item = 0; item < kSlotItems; ++item) {
    // setSlot writes all four items in one call, so a single failed read skips the whole slot, and
    // the items already read are dropped.
    if (!got(fn.getSlotItem, pid, bank, slot, item, &items[item])) return;
  }
  call(fn.setSlot, pid, kController0, bank, slot, items[0], items[1], items[2], items[3], kSend);
}

void restoreBank(const RestoreFunctions &fn, uint32_t pid, uint32_t bank) {
  uint32_t type = 0;
  uint32_t depth = 0;
  // The filter is written only when both its type and its depth were read.
  if (got(fn.getFilter, pid, bank, &type, &depth)) {
    call(fn.setFilter, pid, kController0, bank, type, depth, kSend);
  }
  // Each bank goes through three separate passes over its six slots: all items first, then all
  // smoothing values, then all Q5 modes.
  for (uint32_t slot = 0; slot < kSlots; ++slot) restoreSlotItems(fn, pid, bank, slot);
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    uint32_t smoothing = 0;
    if (got(fn.getSmoothing, pid, bank, slot, &smoothing)) {
      call(fn.setSmoothing, pid, kController0, bank, slot, smoothing, kSend);
    }
  }
  for (uint32_t slot = 0; slot < kSlots; ++slot) {
    uint32_t mode = 0;
    if (got(fn.getQ5Mode, pid, bank, slot, &mode)) {
      call(fn.setQ5Mode, pid, kController0, bank, slot, mode, kSend);
    }
  }
}

void restoreDeckSettings(const RestoreFunctions &fn, uint32_t pid) {
  for (const DeckSettingFunctions &setting : fn.deck) {
    uint32_t value = 0;
    // Deck setters take only the product ID and the value, with no controller or send argument.
    if (got(setting.get, pid, &value)) call(setting.set, pid, value);
  }
}

}  // namespace

RestoreFunctions bindRestoreFunctions(common::LibraryBinding &library) {
  RestoreFunctions fn;
  // Each bind fills the field it is given. Per RestoreFunctions, a name the library lacks leaves
  // its field null.
  library.bind("VLT_InitializeFramework", fn.initializeFramework);
  library.bind("VLT_GetProductId", fn.getProductId);
  library.bind("VLT_SetCurrentUSBInputAudio", fn.resendRouting);
  library.bind("VLT_SetCurrentBoostLevelIndex", fn.resendOutputLevel);
  library.bind("VLT_SetCurrentMidiChannelIndex", fn.resendMidiChannel);
  library.bind("VLT_GetFXBANKFILTERModeIndex", fn.getFilter);
  library.bind("VLT_SetFXBANKFILTERModeIndex", fn.setFilter);
  library.bind("VLT_GetFXBANKBFXModeIndex", fn.getSlotItem);
  library.bind("VLT_SetFXBANKBFXModeIndexAll", fn.setSlot);
  library.bind("VLT_GetFXBANKBFXTAILIndex", fn.getSmoothing);
  library.bind("VLT_SetFXBANKBFXTAILIndex", fn.setSmoothing);
  library.bind("VLT_GetCurrentFxBankBFXQ5Mode", fn.getQ5Mode);
  library.bind("VLT_SetFxBankBFXQ5Mode", fn.setQ5Mode);
  // The deck pairs are bound by table index, keeping getter i and setter i in the same slot.
  for (int i = 0; i < kDeckSettingCount; ++i) {
    library.bind(kDeckSettings[i].getter, fn.deck[i].get);
    library.bind(kDeckSettings[i].setter, fn.deck[i].set);
  }
  library.bind("VLT_PostAutoSetupNotification", fn.postAutoSetup);
  return fn;
}

bool restoreSettings(const RestoreFunctions &fn, const char *deviceName) {
  uint32_t pid = 0;
  // The product ID comes from the device name; without it the function returns before any setter
  // runs.
  if (!got(fn.getProductId, deviceName, &pid)) return false;
  restoreRoutingAndLevels(fn, pid);
  for (uint32_t bank = 0; bank < kBanks; ++bank) restoreBank(fn, pid, bank);
  restoreDeckSettings(fn, pid);
  return true;
}

}  // namespace luma::restore
