// Reading and writing one effect bank item through the settings library,
// with an optional log line. The utility's binding layer hands over the
// library functions it has bound (FxBankLibrary); an unbound one makes its
// call answer 102. A kind other than 0 (beat effects) or a slot above 5 is
// refused with 102 before the library is touched.
//
// The writers that pass a device handle retry once with a null handle when
// the library answers 106 (another program holds the controller), so that
// the library opens the controller itself. The Q5 mode writer does not.
#pragma once

#include <array>
#include <cstdint>

#include "Framework/include/LUMA-K90Setup.h"

namespace luma::fx {

// The library functions the bank calls use, as bound by name (null when the
// library lacks them). These must be the library's own functions, not
// wrappers that already retry, or a refused open is retried twice.
struct FxBankLibrary {
  decltype(&::VLT_SetFXBANKBFXModeIndex) SetFXBANKBFXModeIndex = nullptr;
  decltype(&::VLT_SetFXBANKBFXModeIndexAll) SetFXBANKBFXModeIndexAll = nullptr;
  decltype(&::VLT_GetFXBANKBFXModeIndex) GetFXBANKBFXModeIndex = nullptr;
  decltype(&::VLT_SetFXBANKBFXTAILIndex) SetFXBANKBFXTAILIndex = nullptr;
  decltype(&::VLT_GetFXBANKBFXTAILIndex) GetFXBANKBFXTAILIndex = nullptr;
  decltype(&::VLT_SetFxBankBFXQ5Mode) SetFxBankBFXQ5Mode = nullptr;
  decltype(&::VLT_GetCurrentFxBankBFXQ5Mode) GetCurrentFxBankBFXQ5Mode = nullptr;
  decltype(&::VLT_GetFXBankBFXStatus) GetFXBankBFXStatus = nullptr;
  // The binding layer's own "send the stored value again" functions
  // (pid, handle, bank, slot).
  uint32_t (*SetCurrentFxBankBFXSmoothingMode)(uint32_t, VLTDeviceInterfaceRef, uint32_t,
                                               uint32_t) = nullptr;
  uint32_t (*SetCurrentFxBankBFXQ5Mode)(uint32_t, VLTDeviceInterfaceRef, uint32_t,
                                        uint32_t) = nullptr;
  // The binding layer's copy of the library's accepted debug level; the
  // three bank item calls log a line while it is non-zero. Null reads as 0.
  const uint32_t *debugLevelFrk = nullptr;
};

// Replaces the functions the bank calls use (all null until installed).
void installFxBankLibrary(const FxBankLibrary &library);

// One item (0 type, 1 beat code, 2 parameter, 3 level/depth) of a slot.
uint32_t VLT_SetFxBankFx(uint32_t productId, VLTDeviceInterfaceRef device, uint32_t bank,
                         uint32_t kind, uint32_t slot, uint32_t item, uint32_t value, bool send);
// A whole slot: effect (menu index), beat code, parameter, level/depth.
uint32_t VLT_SetFxBankFxAll(uint32_t productId, VLTDeviceInterfaceRef device, uint32_t bank,
                            uint32_t kind, uint32_t slot, uint32_t effect, uint32_t beat,
                            uint32_t parameter, uint32_t level, bool send);
uint32_t VLT_GetFxBankFx(uint32_t productId, uint32_t bank, uint32_t kind, uint32_t slot,
                         uint32_t item, uint32_t *value);

uint32_t VLT_SetFxBankFxSmoothingMode(uint32_t productId, VLTDeviceInterfaceRef device,
                                      uint32_t bank, uint32_t kind, uint32_t slot, uint32_t value,
                                      bool send);
uint32_t VLT_GetCurrentFxBankFxSmoothingMode(uint32_t productId, uint32_t bank, uint32_t kind,
                                             uint32_t slot, uint32_t *value);
uint32_t VLT_SetCurrentFxBankFxSmoothingMode(uint32_t productId, VLTDeviceInterfaceRef device,
                                             uint32_t bank, uint32_t kind, uint32_t slot);

// The Q5 writer answers what the library answers: on a send, the USB status
// of the write (0 when it went through). Callers only compare it with 102.
uint32_t VLT_SetFxBankFXQ5Mode(uint32_t productId, VLTDeviceInterfaceRef device, uint32_t bank,
                               uint32_t kind, uint32_t slot, uint32_t value, bool send);
uint32_t VLT_GetCurrentFxBankFXQ5Mode(uint32_t productId, uint32_t bank, uint32_t kind,
                                      uint32_t slot, uint32_t *value);
uint32_t VLT_SetCurrentFxBankFXQ5Mode(uint32_t productId, VLTDeviceInterfaceRef device,
                                      uint32_t bank, uint32_t kind, uint32_t slot);

// The effect status record of a bank as the library delivers it.
using FxStatusRecord = std::array<uint8_t, VLT_FX_STATUS_SIZE>;
uint32_t VLT_GetFXBankFxStatus(uint32_t productId, VLTDeviceInterfaceRef device, uint32_t bank,
                               uint32_t kind, FxStatusRecord *status);

// The fields of a status record the utility reads.
struct FxBankStatus {
  uint8_t filterType = 0;
  uint8_t filterParameter = 0;
  // items[slot][item]: 0 effect (menu index), 1 beat code, 2 parameter, 3 level/depth
  std::array<std::array<uint8_t, 4>, 6> items{};
  std::array<uint8_t, 6> smoothing{};
  std::array<uint8_t, 6> q5Mode{};
};
FxBankStatus readFxBankStatus(const FxStatusRecord &record);

}  // namespace luma::fx
