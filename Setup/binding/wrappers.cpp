// The wrappers with work of their own: the debug level copy and the
// operations that send a stored value again.
#include "Setup/binding/wrappers.h"

namespace luma::setup {

// Written only by VLT_SetFrameworkDebugLevel, and only after the library answers
// VLT_RESULT_SUCCESS, so it stays zero until a level has been accepted.
uint32_t _debugLevelFrk = 0;

namespace {

// Passed as the last argument of each write below, in the same position where the effect page
// passes its kSend or kStoreOnly flag.
constexpr uint32_t kSend = 1;

// The item numbers passed to GetFXBANKBFXModeIndex and the BFX write; the array fixes the order in
// which a slot's items are read and written, so reordering it changes what the controller receives
// first.
enum SlotItem : uint32_t { kType = 0, kBeat = 1, kParameter = 2, kDepth = 3 };
constexpr SlotItem kSlotItemsInSendOrder[] = {kType, kBeat, kParameter, kDepth};

// Raised only by noteResult and never reset here, so it only grows; readers compare two readings
// rather than use its value alone.
uint64_t failedRequests = 0;

// A function-local static is built on first use, so boundFunctions and installLibraryFunctions
// share one table whatever order other files' statics are initialised in.
LibraryFunctions &installed() {
  static LibraryFunctions functions;
  return functions;
}

}  // namespace

uint64_t failedRequestCount() {
  return failedRequests;
}

// Only device failure and exclusive access are counted; an unbound wrapper answers
// VLT_RESULT_INVALID_ARGUMENT before reaching here, so it adds nothing.
VLTResult detail::noteResult(VLTResult result) {
  if (result == VLT_RESULT_DEVICE_FAILED || result == VLT_RESULT_EXCLUSIVE_ACCESS) ++failedRequests;
  return result;
}

const LibraryFunctions &boundFunctions() {
  return installed();
}

void installLibraryFunctions(const LibraryFunctions &functions) {
  // Replaces the whole table at once; each wrapper reads its pointer from the table on every call,
  // so calls made after this see the new functions.
  installed() = functions;
}

// Reads the pointer directly instead of through a PlainCall, so its result does not pass through
// noteResult and its failures are not counted.
VLTResult VLT_SetFrameworkDebugLevel(uint32_t productId, uint32_t level) {
  const auto function = boundFunctions().SetFrameworkDebugLevel;
  if (function == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  const VLTResult result = function(productId, level);
  if (result == VLT_RESULT_SUCCESS) _debugLevelFrk = level;
  return result;
}

VLTResult VLT_SetCurrentFxBankFilter(uint32_t productId, VLTDeviceInterfaceRef device,
                                     uint32_t bank) {
  // Both pointers are checked before the read, so an unbound setter answers
  // VLT_RESULT_INVALID_ARGUMENT without any call being made; the read goes straight to the library
  // and is not counted, while the write goes through the retrying, counted wrapper.
  const LibraryFunctions &library = boundFunctions();
  if (library.GetFXBANKFILTERModeIndex == nullptr || library.SetFXBANKFILTERModeIndex == nullptr)
    return VLT_RESULT_INVALID_ARGUMENT;
  uint32_t type = 0;
  uint32_t depth = 0;
  const VLTResult read = library.GetFXBANKFILTERModeIndex(productId, bank, &type, &depth);
  if (read != VLT_RESULT_SUCCESS) return read;
  return VLT_SetFXBANKFILTERModeIndex(productId, device, bank, type, depth, kSend);
}

VLTResult VLT_SetCurrentFxBankBFX(uint32_t productId, VLTDeviceInterfaceRef device, uint32_t bank,
                                  uint32_t slot) {
  const LibraryFunctions &library = boundFunctions();
  if (library.GetFXBANKBFXModeIndex == nullptr || library.SetFXBANKBFXModeIndex == nullptr)
    return VLT_RESULT_INVALID_ARGUMENT;
  // Each item is read and written before the next is read, so a failure part way leaves the
  // earlier items already sent; for example, a failed read of kParameter returns after type and
  // beat have been rewritten.
  for (const SlotItem item : kSlotItemsInSendOrder) {
    uint32_t value = 0;
    const VLTResult read = library.GetFXBANKBFXModeIndex(productId, bank, slot, item, &value);
    if (read != VLT_RESULT_SUCCESS) return read;
    const VLTResult written =
        VLT_SetFXBANKBFXModeIndex(productId, device, bank, slot, item, value, kSend);
    if (written != VLT_RESULT_SUCCESS) return written;
  }
  return VLT_RESULT_SUCCESS;
}

VLTResult VLT_SetCurrentFxBankBFXSmoothingMode(uint32_t productId, VLTDeviceInterfaceRef device,
                                               uint32_t bank, uint32_t slot) {
  const LibraryFunctions &library = boundFunctions();
  if (library.GetFXBANKBFXTAILIndex == nullptr || library.SetFXBANKBFXTAILIndex == nullptr)
    return VLT_RESULT_INVALID_ARGUMENT;
  uint32_t value = 0;
  const VLTResult read = library.GetFXBANKBFXTAILIndex(productId, bank, slot, &value);
  if (read != VLT_RESULT_SUCCESS) return read;
  return VLT_SetFXBANKBFXTAILIndex(productId, device, bank, slot, value, kSend);
}

VLTResult VLT_SetCurrentFxBankBFXQ5Mode(uint32_t productId, VLTDeviceInterfaceRef device,
                                        uint32_t bank, uint32_t slot) {
  const LibraryFunctions &library = boundFunctions();
  if (library.GetCurrentFxBankBFXQ5Mode == nullptr || library.SetFxBankBFXQ5Mode == nullptr)
    return VLT_RESULT_INVALID_ARGUMENT;
  uint32_t value = 0;
  const VLTResult read = library.GetCurrentFxBankBFXQ5Mode(productId, bank, slot, &value);
  if (read != VLT_RESULT_SUCCESS) return read;
  // Calls the library setter directly rather than through a retry wrapper, so an exclusive-access
  // answer comes back as is, though it is still counted.
  return detail::noteResult(
      library.SetFxBankBFXQ5Mode(productId, device, bank, slot, value, kSend));
}

// The product identifier is ignored; channel 1 with index 0 gives true, while channel 2 with index
// 0, or channel 0 with index 1, gives false.
bool VLT_IsControlToneUSBInputAudioIndex(uint32_t /*productId*/, uint32_t channel, uint32_t index) {
  constexpr uint32_t kControlToneChannels = 2;
  constexpr uint32_t kControlToneChoice = 0;
  return channel < kControlToneChannels && index == kControlToneChoice;
}

// When the function is bound, its answer passes through unchanged and is not counted.
int VLT_GetNotificationFd() {
  const auto function = boundFunctions().GetNotificationFd;
  return function != nullptr ? function() : -1;
}

int VLT_DispatchNotifications() {
  const auto function = boundFunctions().DispatchNotifications;
  return function != nullptr ? function() : -1;
}

}  // namespace luma::setup
