// Effect bank settings: filter, beat effect slots, smoothing and Q5 mode.
// The setters send to one controller, and only when asked; they store the
// user-facing values in every case. The status read reports a bank as the
// controller has it.
#include <optional>

#include "Framework/Class/audio_choice_lists.h"
#include "Framework/Class/call_frame.h"
#include "Framework/Class/fx_status.h"
#include "Framework/Class/fx_tables.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "platform/log.h"
#include "protocol/value_layouts.h"

using namespace luma::framework;
using namespace luma::framework::fx;

namespace {

constexpr uint32_t kSuccess = VLT_RESULT_SUCCESS;
constexpr uint32_t kInvalid = VLT_RESULT_INVALID_ARGUMENT;

// The bank check for each function that takes a bank; bankCode relies on it because it indexes
// _convTable_FxBank with no bound.
bool validBank(uint32_t pid, uint32_t bank) {
  return pid == kProductIdentifier && bank < kBanks;
}

bool validSlot(uint32_t pid, uint32_t bank, uint32_t slot) {
  return validBank(pid, bank) && slot < kSlots;
}

uint32_t bankCode(uint32_t bank) {
  return _convTable_FxBank[bank];
}

// The value an item puts on the wire; empty when the value is out of range.
std::optional<uint8_t> itemWireValue(uint32_t slot, uint32_t item, uint32_t value) {
  switch (item) {
    case kItemType: {
      const std::optional<uint32_t> type = effectTypeOf(slot, value);
      if (!type) return std::nullopt;
      return static_cast<uint8_t>(_convTable_FxType[*type]);
    }
    case kItemParameter:
      if (value > kMaxFxParameter) return std::nullopt;
      return static_cast<uint8_t>(_convTable_FxSubParam[value]);
    default:  // beat and depth: the low 8 bits, unchecked
      return static_cast<uint8_t>(value & 0xFF);
  }
}

// Every beat-effect item travels in its own SetFXBANKBFXModeSetting write; beatEffectItem packs
// the bank's device code, slot, item number and wire value into the word.
Write itemWrite(uint32_t bank, uint32_t slot, uint32_t item, uint8_t value) {
  return {SetFXBANKBFXModeSetting,
          luma::protocol::layout::beatEffectItem(bankCode(bank), slot, item, value)};
}

// The smoothing and Q5 mode getters: 0 when nothing is stored, 102 for a
// stored value (low 8 bits) above 1.
uint32_t storedFlag(const std::string &key, uint32_t *out) {
  *out = 0;
  // The output is zeroed before the read, so a missing key reports 0 with success. Only the low
  // byte is judged: a stored 0x101 reads as 1, while a stored 2 fails with kInvalid and leaves 0.
  return runCallFrame({.deviceStep = readStored([&](const auto &settings) {
                         const std::optional<int64_t> value = settings.getInteger(key);
                         if (!value) return kSuccess;
                         const uint32_t flag = static_cast<uint32_t>(*value & 0xFF);
                         if (flag > 1) return kInvalid;
                         *out = flag;
                         return kSuccess;
                       })});
}

}  // namespace

extern "C" {

// ---- Filter ---------------------------------------------------------------

VLT_EXPORT VLTResult VLT_GetNumOfFXBANKFILTERModeIndex(uint32_t pid, uint32_t *count) {
  return choiceCount(pid, kFilterTypes, count);
}

VLT_EXPORT VLTResult VLT_GetFXBANKFILTERModeText(uint32_t pid, uint32_t type, uint32_t,
                                                 const char **text) {
  // The unnamed third parameter is ignored; the text comes from _filterTypeText for type indexes
  // below kFilterTypes.
  return choiceText(pid, type, kFilterTypes, _filterTypeText, text);
}

VLT_EXPORT VLTResult VLT_SetFXBANKFILTERModeIndex(uint32_t pid, VLTDeviceInterfaceRef device,
                                                  uint32_t bank, uint32_t type, uint32_t parameter,
                                                  uint32_t send) {
  // Type and parameter index the filter conversion tables, so both bounds must hold before the
  // word is built.
  if (!validBank(pid, bank) || type >= kFilterTypes || parameter > kMaxFilterParameter)
    return kInvalid;
  const uint16_t word = luma::protocol::layout::filter(bankCode(bank), _convTable_FilterType[type],
                                                       _convTable_FilterParam[parameter]);
  // The stored value packs the type above the parameter: type 2 with parameter 5 stores 2 × 256 +
  // 5 = 517, which the getter splits back apart.
  return runCallFrame(
      {.deviceStep = singleWrite(device, send != 0, {{SetFXBANKFILTERModeSetting, word}}),
       .store = {{filterKey(bank), type * 256 + parameter}}});
}

VLT_EXPORT VLTResult VLT_GetFXBANKFILTERModeIndex(uint32_t pid, uint32_t bank, uint32_t *type,
                                                  uint32_t *parameter) {
  if (!validBank(pid, bank) || type == nullptr || parameter == nullptr) return kInvalid;
  *type = kDefaultFilterType;
  *parameter = kDefaultFilterParameter;
  // Outputs start at the defaults and change only when a value is stored. The type is bits 8 to 11
  // and the parameter is the low byte, so 517 reads back as type 2, parameter 5.
  return runCallFrame({.deviceStep = readStored([&](const auto &settings) {
                         if (auto value = settings.getInteger(filterKey(bank))) {
                           *type = static_cast<uint32_t>((*value >> 8) & 0xF);
                           *parameter = static_cast<uint32_t>(*value & 0xFF);
                         }
                         return kSuccess;
                       })});
}

// ---- Beat effect slots ----------------------------------------------------

VLT_EXPORT VLTResult VLT_GetNumOfFXBANKBEATEFFECTModeIndex(uint32_t pid, uint32_t slot,
                                                           uint32_t *count) {
  // The slot is only validated; every slot reports the same count, kOfferedEffectIndexes.
  if (pid != kProductIdentifier || slot >= kSlots || count == nullptr) return kInvalid;
  *count = kOfferedEffectIndexes;
  return kSuccess;
}

VLT_EXPORT VLTResult VLT_GetFXBANKBEATEFFECTModeText(uint32_t pid, uint32_t slot, uint32_t index,
                                                     uint32_t, const char **text) {
  // The dereference of effectTypeOf assumes it yields a type for every index below
  // kOfferedEffectIndexes in every slot. The text is that type's entry in _fxTypeText, not the
  // index's.
  if (pid != kProductIdentifier || slot >= kSlots || index >= kOfferedEffectIndexes ||
      text == nullptr)
    return kInvalid;
  *text = _fxTypeText[*effectTypeOf(slot, index)];
  return kSuccess;
}

VLT_EXPORT VLTResult VLT_SetFXBANKBFXModeIndex(uint32_t pid, VLTDeviceInterfaceRef device,
                                               uint32_t bank, uint32_t slot, uint32_t item,
                                               uint32_t value, uint32_t send) {
  if (!validSlot(pid, bank, slot) || item >= kItems) return kInvalid;
  // The range check depends on the item and happens in itemWireValue. What is stored is the
  // caller's value cut to 8 bits, not the wire code, so a type is stored as the slot's index.
  const std::optional<uint8_t> wire = itemWireValue(slot, item, value);
  if (!wire) return kInvalid;
  return runCallFrame(
      {.deviceStep = singleWrite(device, send != 0, {itemWrite(bank, slot, item, *wire)}),
       .store = {{slotItemKey(bank, slot, item), value & 0xFF}}});
}

VLT_EXPORT VLTResult VLT_SetFXBANKBFXModeIndexAll(uint32_t pid, VLTDeviceInterfaceRef device,
                                                  uint32_t bank, uint32_t slot, uint32_t effect,
                                                  uint32_t beat, uint32_t parameter, uint32_t depth,
                                                  uint32_t send) {
  // Only type, parameter and depth are range-checked. Beat never fails itemWireValue, and
  // parameter has passed the check here, so the two dereferences below always hold values.
  if (!validSlot(pid, bank, slot) || parameter > kMaxFxParameter || depth > kMaxFxDepth)
    return kInvalid;
  const std::optional<uint8_t> type = itemWireValue(slot, kItemType, effect);
  if (!type) return kInvalid;
  // The four writes go out in the order type, beat, parameter, depth. Beat is sent as its low 8
  // bits but stored as its low 16, so 0x0120 sends 0x20 and stores 0x0120; the effect index is
  // stored as given.
  return runCallFrame(
      {.deviceStep = singleWrite(
           device, send != 0,
           {itemWrite(bank, slot, kItemType, *type),
            itemWrite(bank, slot, kItemBeat, *itemWireValue(slot, kItemBeat, beat)),
            itemWrite(bank, slot, kItemParameter, *itemWireValue(slot, kItemParameter, parameter)),
            itemWrite(bank, slot, kItemDepth, static_cast<uint8_t>(depth))}),
       .store = {{slotItemKey(bank, slot, kItemType), effect},
                 {slotItemKey(bank, slot, kItemBeat), beat & 0xFFFF},
                 {slotItemKey(bank, slot, kItemParameter), parameter},
                 {slotItemKey(bank, slot, kItemDepth), depth}}});
}

VLT_EXPORT VLTResult VLT_GetFXBANKBFXModeIndex(uint32_t pid, uint32_t bank, uint32_t slot,
                                               uint32_t item, uint32_t *value) {
  if (!validSlot(pid, bank, slot) || item >= kItems || value == nullptr) return kInvalid;
  *value = _beatFxDefaultParam[slot][item];
  // The output starts at the slot's default from _beatFxDefaultParam. A stored value replaces it
  // only when its low byte passes isValidStoredItem for that item; otherwise the default stands
  // with success.
  return runCallFrame({.deviceStep = readStored([&](const auto &settings) {
                         if (auto stored = settings.getInteger(slotItemKey(bank, slot, item))) {
                           const uint32_t low = static_cast<uint32_t>(*stored & 0xFF);
                           if (isValidStoredItem(item, low)) *value = low;
                         }
                         return kSuccess;
                       })});
}

// ---- Smoothing and Q5 mode ------------------------------------------------

VLT_EXPORT VLTResult VLT_SetFXBANKBFXTAILIndex(uint32_t pid, VLTDeviceInterfaceRef device,
                                               uint32_t bank, uint32_t slot, uint32_t smoothing,
                                               uint32_t send) {
  // Smoothing is 0 or 1; slotFlag packs it with the bank code and slot into the word of
  // SetFXBANKBFXTAILSetting.
  if (!validSlot(pid, bank, slot) || smoothing > 1) return kInvalid;
  return runCallFrame(
      {.deviceStep = singleWrite(device, send != 0,
                                 {{SetFXBANKBFXTAILSetting, luma::protocol::layout::slotFlag(
                                                                bankCode(bank), slot, smoothing)}}),
       .store = {{smoothingKey(bank, slot), smoothing}}});
}

VLT_EXPORT VLTResult VLT_GetFXBANKBFXTAILIndex(uint32_t pid, uint32_t bank, uint32_t slot,
                                               uint32_t *smoothing) {
  if (!validSlot(pid, bank, slot) || smoothing == nullptr) return kInvalid;
  return storedFlag(smoothingKey(bank, slot), smoothing);
}

VLT_EXPORT VLTResult VLT_SetFxBankBFXQ5Mode(uint32_t pid, VLTDeviceInterfaceRef device,
                                            uint32_t bank, uint32_t slot, uint32_t mode,
                                            uint32_t send) {
  if (!validSlot(pid, bank, slot) || mode > 1) return kInvalid;
  const std::vector<Write> writes = {
      {SetBfxQ5Mode, luma::protocol::layout::slotFlag(bankCode(bank), slot, mode)}};
  // Calls sendToOneController directly instead of singleWrite so that it can see whether a write
  // went out and return that write's own status.
  return runCallFrame({.deviceStep = [&]() -> uint32_t {
                         const SingleWriteOutcome outcome =
                             sendToOneController(device, send != 0, writes);
                         // The status of the write when one went out; an open that
                         // failed sends nothing and reports like the other setters.
                         if (outcome.sent) return outcome.writeStatus;
                         return resultOf(outcome);
                       },
                       .store = {{q5ModeKey(bank, slot), mode}}});
}

VLT_EXPORT VLTResult VLT_GetCurrentFxBankBFXQ5Mode(uint32_t pid, uint32_t bank, uint32_t slot,
                                                   uint32_t *mode) {
  if (!validSlot(pid, bank, slot) || mode == nullptr) return kInvalid;
  return storedFlag(q5ModeKey(bank, slot), mode);
}

// ---- Effect status --------------------------------------------------------

VLT_EXPORT VLTResult VLT_GetFXBankBFXStatus(uint32_t pid, VLTDeviceInterfaceRef device,
                                            uint32_t bank, uint8_t record[VLT_FX_STATUS_SIZE]) {
  if (!validBank(pid, bank) || record == nullptr) return kInvalid;
  // Reads from the given device only. accept passes the filled record to decodeEffectStatus and
  // returns its result, and a failed open is logged.
  return runCallFrame(
      {.deviceStep = deviceRead(
           {.device = device,
            .exclusive = ExclusiveAccess::Tolerated,
            .read =
                [&](VLTDeviceInterfaceRef d) {
                  uint16_t length = kStatusRecordSize;
                  // The bank's device code goes in the high byte of the request word, so a code of
                  // 1 asks with 0x0100; length starts at kStatusRecordSize.
                  return GetBEATFXStatus(d, static_cast<uint16_t>(bankCode(bank) << 8), record,
                                         &length);
                },
            .accept = [&] { return decodeEffectStatus(record); },
            .openFailed = [] { luma::platform::logLine("VLT_GetFXBankBFXStatus(): Error"); }})});
}

}  // extern "C"
