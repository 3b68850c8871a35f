// Effect bank items through the settings library: argument checks, the
// retry without a device handle, and the log lines while debugging.
#include "common/fx_catalogue/fx_bank_calls.h"

#include "common/fx_catalogue/fx_lookup.h"
#include "platform/log.h"

namespace luma::fx {

namespace {

using detail::kBadArgument;

// Every library call carries the model's product identifier.
constexpr uint32_t kProductId = VLT_PRODUCT_ID;

// A function-local static, so every call shares one table that exists before the first install;
// until then all pointers are null and every call answers kBadArgument.
FxBankLibrary &library() {
  static FxBankLibrary bound;
  return bound;
}

// Read through the pointer on every call, so a level the binding layer changes later takes effect
// at once; a null pointer counts as off.
bool debugging() {
  const uint32_t *level = library().debugLevelFrk;
  return level != nullptr && *level != 0;
}

// Bank calls serve beat effects (kind 0) of slots 0-5 only.
bool isBeatEffectSlot(uint32_t kind, uint32_t slot) {
  return kind == detail::kBeatEffectKind && detail::isValidSlot(slot);
}

// The library takes the send flag as an integer, 1 for send and 0 for store only.
uint32_t sendArgument(bool send) {
  return send ? 1 : 0;
}

// Calls `function` with the device handle; when another program holds the
// controller (106), once more with a null handle so that the library opens
// the controller itself.
template <typename Function, typename... Arguments>
uint32_t callRetryingWithoutHandle(Function function, VLTDeviceInterfaceRef device,
                                   Arguments... arguments) {
  // An unbound function answers kBadArgument without touching the device.
  if (function == nullptr) return kBadArgument;
  const uint32_t result = function(kProductId, device, arguments...);
  // Only 106 triggers the retry, and the retry happens at most once; the second result goes back
  // as it is, even if it is 106 again.
  if (result != VLT_RESULT_EXCLUSIVE_ACCESS) return result;
  return function(kProductId, nullptr, arguments...);
}

// No retry here: when a device handle is among the arguments it is passed through, so a 106
// reaches the caller unchanged.
template <typename Function, typename... Arguments>
uint32_t callIfBound(Function function, Arguments... arguments) {
  if (function == nullptr) return kBadArgument;
  return function(kProductId, arguments...);
}

}  // namespace

// Copies the whole table, including the debug-level pointer; any function left null in the
// argument becomes unbound here.
void installFxBankLibrary(const FxBankLibrary &bound) {
  library() = bound;
}

uint32_t VLT_SetFxBankFx(uint32_t /*productId*/, VLTDeviceInterfaceRef device, uint32_t bank,
                         uint32_t kind, uint32_t slot, uint32_t item, uint32_t value, bool send) {
  // A bad kind or slot yields kBadArgument but still reaches the log line below, so refused calls
  // are logged too.
  const uint32_t result =
      isBeatEffectSlot(kind, slot)
          ? callRetryingWithoutHandle(library().SetFXBANKBFXModeIndex, device, bank, slot, item,
                                      value, sendArgument(send))
          : kBadArgument;
  if (debugging()) {
    platform::logf(
        "VLT_SetFxBankFx(bank=%d, type=%d, pos=%d, item=%d, param=0x%x, send=%d) "
        "returns %d",
        static_cast<int>(bank), static_cast<int>(kind), static_cast<int>(slot),
        static_cast<int>(item), value, send ? 1 : 0, static_cast<int>(result));
  }
  return result;
}

uint32_t VLT_SetFxBankFxAll(uint32_t /*productId*/, VLTDeviceInterfaceRef device, uint32_t bank,
                            uint32_t kind, uint32_t slot, uint32_t effect, uint32_t beat,
                            uint32_t parameter, uint32_t level, bool send) {
  const uint32_t result =
      isBeatEffectSlot(kind, slot)
          ? callRetryingWithoutHandle(library().SetFXBANKBFXModeIndexAll, device, bank, slot,
                                      effect, beat, parameter, level, sendArgument(send))
          : kBadArgument;
  if (debugging()) {
    // The level is not part of the line.
    platform::logf(
        "VLT_SetFxBankFxAll(bank=%d, type=%d, pos=%d, type=%d, beat=0x%x, "
        "param=0x%x, send=%d) returns %d",
        static_cast<int>(bank), static_cast<int>(kind), static_cast<int>(slot),
        static_cast<int>(effect), beat, parameter, send ? 1 : 0, static_cast<int>(result));
  }
  return result;
}

uint32_t VLT_GetFxBankFx(uint32_t /*productId*/, uint32_t bank, uint32_t kind, uint32_t slot,
                         uint32_t item, uint32_t *value) {
  const uint32_t result =
      isBeatEffectSlot(kind, slot)
          ? callIfBound(library().GetFXBANKBFXModeIndex, bank, slot, item, value)
          : kBadArgument;
  if (debugging()) {
    // The value is printed after the call, so it shows what the library wrote; a null output
    // pointer prints 0.
    platform::logf("VLT_GetFxBankFx(bank=%d, type=%d, pos=%d, item=%d, param=0x%x) returns %d",
                   static_cast<int>(bank), static_cast<int>(kind), static_cast<int>(slot),
                   static_cast<int>(item), value ? *value : 0u, static_cast<int>(result));
  }
  return result;
}

uint32_t VLT_SetFxBankFxSmoothingMode(uint32_t /*productId*/, VLTDeviceInterfaceRef device,
                                      uint32_t bank, uint32_t kind, uint32_t slot, uint32_t value,
                                      bool send) {
  // The smoothing and Q5 calls below check the same way but never log.
  if (!isBeatEffectSlot(kind, slot)) return kBadArgument;
  return callRetryingWithoutHandle(library().SetFXBANKBFXTAILIndex, device, bank, slot, value,
                                   sendArgument(send));
}

uint32_t VLT_GetCurrentFxBankFxSmoothingMode(uint32_t /*productId*/, uint32_t bank, uint32_t kind,
                                             uint32_t slot, uint32_t *value) {
  if (!isBeatEffectSlot(kind, slot)) return kBadArgument;
  return callIfBound(library().GetFXBANKBFXTAILIndex, bank, slot, value);
}

// The device is passed without the retry, so a 106 here goes straight back to the caller.
uint32_t VLT_SetCurrentFxBankFxSmoothingMode(uint32_t /*productId*/, VLTDeviceInterfaceRef device,
                                             uint32_t bank, uint32_t kind, uint32_t slot) {
  if (!isBeatEffectSlot(kind, slot)) return kBadArgument;
  return callIfBound(library().SetCurrentFxBankBFXSmoothingMode, device, bank, slot);
}

uint32_t VLT_SetFxBankFXQ5Mode(uint32_t /*productId*/, VLTDeviceInterfaceRef device, uint32_t bank,
                               uint32_t kind, uint32_t slot, uint32_t value, bool send) {
  if (!isBeatEffectSlot(kind, slot)) return kBadArgument;
  return callIfBound(library().SetFxBankBFXQ5Mode, device, bank, slot, value, sendArgument(send));
}

uint32_t VLT_GetCurrentFxBankFXQ5Mode(uint32_t /*productId*/, uint32_t bank, uint32_t kind,
                                      uint32_t slot, uint32_t *value) {
  if (!isBeatEffectSlot(kind, slot)) return kBadArgument;
  return callIfBound(library().GetCurrentFxBankBFXQ5Mode, bank, slot, value);
}

uint32_t VLT_SetCurrentFxBankFXQ5Mode(uint32_t /*productId*/, VLTDeviceInterfaceRef device,
                                      uint32_t bank, uint32_t kind, uint32_t slot) {
  if (!isBeatEffectSlot(kind, slot)) return kBadArgument;
  return callIfBound(library().SetCurrentFxBankBFXQ5Mode, device, bank, slot);
}

uint32_t VLT_GetFXBankFxStatus(uint32_t /*productId*/, VLTDeviceInterfaceRef device, uint32_t bank,
                               uint32_t kind, FxStatusRecord *status) {
  // Only the kind is checked here, since the record covers every slot; a null record answers
  // kBadArgument.
  if (kind != detail::kBeatEffectKind || status == nullptr) return kBadArgument;
  return callRetryingWithoutHandle(library().GetFXBankBFXStatus, device, bank, status->data());
}

// Record layout: byte 0 filter type, byte 1 filter parameter, then four item bytes per slot from
// byte 2, smoothing from byte 26 and Q5 mode from byte 32, one byte per slot. For slot 3, item 2
// is byte 2 + 4*3 + 2 = 16, smoothing byte 29 and Q5 byte 35.
FxBankStatus readFxBankStatus(const FxStatusRecord &record) {
  constexpr std::size_t kFirstItem = 2;
  constexpr std::size_t kFirstSmoothing = 26;
  constexpr std::size_t kFirstQ5Mode = 32;
  FxBankStatus status;
  status.filterType = record[0];
  status.filterParameter = record[1];
  for (std::size_t slot = 0; slot < status.items.size(); ++slot) {
    for (std::size_t item = 0; item < status.items[slot].size(); ++item) {
      status.items[slot][item] = record[kFirstItem + 4 * slot + item];
    }
    status.smoothing[slot] = record[kFirstSmoothing + slot];
    status.q5Mode[slot] = record[kFirstQ5Mode + slot];
  }
  return status;
}

}  // namespace luma::fx
