/*
 * Stands in for the device library's functions: each fake records its name and arguments in one
 * shared state and returns success unless a test has marked that call as failing. Getters also
 * write fixed outputs derived from their arguments, so tests can tell which values were read and
 * then passed on. fakeFunctions fills a RestoreFunctions table with these fakes, failGetter marks
 * calls to fail, and callsNamed and indexOf let tests check which calls happened and in what
 * order.
 */
#include "tests/common/restore/fake_library.h"

#include <algorithm>

namespace luma::restore::testing {

namespace {

// Joins the name and the arguments with commas, so key("A", {2, 3}) is "A,2,3"; an empty list
// gives the bare name.
std::string key(const std::string &name, const std::vector<uint32_t> &args) {
  std::string k = name;
  for (uint32_t a : args) k += "," + std::to_string(a);
  return k;
}

VLTResult record(const char *name, std::vector<uint32_t> args) {
  fakeState().calls.push_back({name, args});
  // Getter keys leave out the product identifier.
  std::vector<uint32_t> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
  // Failure is looked up without the first argument, so failGetter(name, {bank}) fails getFilter
  // for any product identifier, while the recorded call still holds every argument.
  return fakeState().failing.count(key(name, rest)) != 0 ? VLT_RESULT_INVALID_ARGUMENT
                                                         : VLT_RESULT_SUCCESS;
}

// Records whether a device was passed, as 1 or 0, rather than the pointer value.
uint32_t deviceArg(VLTDeviceInterfaceRef device) {
  return device == nullptr ? 0 : 1;
}

VLTResult initializeFramework() {
  return record("VLT_InitializeFramework", {});
}
// Does not go through record, so failGetter cannot fail it; its result comes from productIdResult,
// and the identifier is written even when that result is a failure.
VLTResult getProductId(const char *, uint32_t *pid) {
  fakeState().calls.push_back({"VLT_GetProductId", {}});
  *pid = VLT_PRODUCT_ID;
  return fakeState().productIdResult;
}
VLTResult resendRouting(uint32_t pid, uint32_t channel) {
  return record("VLT_SetCurrentUSBInputAudio", {pid, channel});
}
VLTResult resendOutputLevel(uint32_t pid) {
  return record("VLT_SetCurrentBoostLevelIndex", {pid});
}
VLTResult resendMidiChannel(uint32_t pid) {
  record("VLT_SetCurrentMidiChannelIndex", {pid});
  // Always reports failure after recording the call, whatever the failing set holds.
  return VLT_RESULT_INVALID_ARGUMENT;
}
// The outputs are written before the failure lookup, so a failing getter has still filled them;
// depth is 4 + bank, giving 7 for bank 3.
VLTResult getFilter(uint32_t pid, uint32_t bank, uint32_t *type, uint32_t *depth) {
  *type = 1;
  *depth = 4 + bank;
  return record("VLT_GetFXBANKFILTERModeIndex", {pid, bank});
}
VLTResult setFilter(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank, uint32_t type,
                    uint32_t depth, uint32_t send) {
  return record("VLT_SetFXBANKFILTERModeIndex", {pid, deviceArg(device), bank, type, depth, send});
}
// Slot 2, item 3 hands out 23.
VLTResult getSlotItem(uint32_t pid, uint32_t bank, uint32_t slot, uint32_t item, uint32_t *value) {
  *value = 10 * slot + item;
  return record("VLT_GetFXBANKBFXModeIndex", {pid, bank, slot, item});
}
VLTResult setSlot(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank, uint32_t slot,
                  uint32_t type, uint32_t beat, uint32_t parameter, uint32_t depth, uint32_t send) {
  return record("VLT_SetFXBANKBFXModeIndexAll",
                {pid, deviceArg(device), bank, slot, type, beat, parameter, depth, send});
}
// Alternates between 0 and 1 from slot to slot.
VLTResult getSmoothing(uint32_t pid, uint32_t bank, uint32_t slot, uint32_t *value) {
  *value = slot % 2;
  return record("VLT_GetFXBANKBFXTAILIndex", {pid, bank, slot});
}
VLTResult setSmoothing(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank, uint32_t slot,
                       uint32_t value, uint32_t send) {
  return record("VLT_SetFXBANKBFXTAILIndex", {pid, deviceArg(device), bank, slot, value, send});
}
VLTResult getQ5Mode(uint32_t pid, uint32_t bank, uint32_t slot, uint32_t *value) {
  *value = 1;
  return record("VLT_GetCurrentFxBankBFXQ5Mode", {pid, bank, slot});
}
VLTResult setQ5Mode(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank, uint32_t slot,
                    uint32_t value, uint32_t send) {
  return record("VLT_SetFxBankBFXQ5Mode", {pid, deviceArg(device), bank, slot, value, send});
}
VLTResult postAutoSetup(const char *) {
  return record("VLT_PostAutoSetupNotification", {});
}

// The nine deck settings: getter i hands out 100 + i.
template <int I>
VLTResult deckGet(uint32_t pid, uint32_t *value) {
  *value = 100 + I;
  // Each instantiation records its own name, deckGet followed by I, so calls to different settings
  // can be told apart.
  return record(("deckGet" + std::to_string(I)).c_str(), {pid});
}
template <int I>
VLTResult deckSet(uint32_t pid, uint32_t value) {
  return record(("deckSet" + std::to_string(I)).c_str(), {pid, value});
}
template <int... I>
void fillDeck(RestoreFunctions &fn, std::integer_sequence<int, I...>) {
  ((fn.deck[I] = DeckSettingFunctions{&deckGet<I>, &deckSet<I>}), ...);
}

}  // namespace

FakeLibraryState &fakeState() {
  // One function-local static is shared by every fake and helper; nothing in this file clears
  // calls or failing, so entries build up across uses.
  static FakeLibraryState state;
  return state;
}

RestoreFunctions fakeFunctions() {
  RestoreFunctions fn;
  fn.initializeFramework = initializeFramework;
  fn.getProductId = getProductId;
  fn.resendRouting = resendRouting;
  fn.resendOutputLevel = resendOutputLevel;
  fn.resendMidiChannel = resendMidiChannel;
  fn.getFilter = getFilter;
  fn.setFilter = setFilter;
  fn.getSlotItem = getSlotItem;
  fn.setSlot = setSlot;
  fn.getSmoothing = getSmoothing;
  fn.setSmoothing = setSmoothing;
  fn.getQ5Mode = getQ5Mode;
  fn.setQ5Mode = setQ5Mode;
  fillDeck(fn, std::make_integer_sequence<int, kDeckSettingCount>());
  fn.postAutoSetup = postAutoSetup;
  return fn;
}

// Marks the call by its name and its arguments without the product identifier, matching the lookup
// in record.
void failGetter(const std::string &name, const std::vector<uint32_t> &args) {
  fakeState().failing.insert(key(name, args));
}

// The calls are copied in the order they were made.
std::vector<Call> callsNamed(const std::string &name) {
  std::vector<Call> found;
  for (const Call &call : fakeState().calls) {
    if (call.name == name) found.push_back(call);
  }
  return found;
}

// Returns the position of the first call with this name whose arguments begin with argsPrefix, or
// -1 if there is none. Comparing two results shows the order of two calls, and an empty prefix
// matches any call with that name.
int indexOf(const std::string &name, const std::vector<uint32_t> &argsPrefix) {
  const std::vector<Call> &calls = fakeState().calls;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].name == name && calls[i].args.size() >= argsPrefix.size() &&
        std::equal(argsPrefix.begin(), argsPrefix.end(), calls[i].args.begin())) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace luma::restore::testing
