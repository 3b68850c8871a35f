// Effect status sync: while the controller is connected the agent reads the
// controller's live effect state (the temporary bank) once a tick and stores
// every value that changed since the last read in the settings file,
// without sending anything back to the controller.
#pragma once

#include <array>
#include <cstdint>

#include "Framework/include/LUMA-K90Setup.h"
#include "common/library_binding.h"

namespace luma::agent {

// The library functions the sync calls; null where the library lacks one.
struct EffectFunctions {
  decltype(&VLT_InitializeFramework) initializeFramework = nullptr;
  decltype(&VLT_GetProductId) getProductId = nullptr;
  decltype(&VLT_GetFXBankBFXStatus) getStatus = nullptr;
  decltype(&VLT_SetFXBANKFILTERModeIndex) setFilter = nullptr;
  decltype(&VLT_SetFXBANKBFXModeIndex) setSlotItem = nullptr;
  decltype(&VLT_SetFXBANKBFXTAILIndex) setSmoothing = nullptr;
  decltype(&VLT_SetFxBankBFXQ5Mode) setQ5Mode = nullptr;
};

EffectFunctions bindEffectFunctions(common::LibraryBinding &library);

using EffectStatusRecord = std::array<uint8_t, VLT_FX_STATUS_SIZE>;

class EffectStatusSync {
 public:
  static constexpr uint32_t kTemporaryBank = 2;

  explicit EffectStatusSync(const EffectFunctions &functions) : fn_(functions) {}

  // Initialises the library and fetches the product identifier; true when
  // the library knows `deviceName`. Clears the remembered status.
  bool initialize(const char *deviceName);

  // One poll of the temporary bank through `device` (the device table's
  // entry 0). `pollCount` counts the polls; while another program holds the
  // controller, every tenth poll reads again without a device reference.
  // True when a status was read and compared.
  bool poll(unsigned pollCount, VLTDeviceInterfaceRef device);
  // The library's answer to the last read of poll(); success before any.
  VLTResult lastResult() const { return lastResult_; }

  // Non-zero: every stored change is also logged.
  void setDebugLevel(int level) { debugLevel_ = level; }

 private:
  void storeChanges(const EffectStatusRecord &fresh, VLTDeviceInterfaceRef device);
  void storeFilter(const EffectStatusRecord &fresh, VLTDeviceInterfaceRef device);
  void storeSlot(unsigned slot, const EffectStatusRecord &fresh, VLTDeviceInterfaceRef device);

  EffectFunctions fn_;
  uint32_t productId_ = 0;
  int debugLevel_ = 0;
  VLTResult lastResult_ = VLT_RESULT_SUCCESS;
  std::array<EffectStatusRecord, 3> remembered_{};
};

}  // namespace luma::agent
