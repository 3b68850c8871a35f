// The restore pass over the library, run by the auto-setup tool and by the
// command line's apply: every saved setting is read through the library's
// getters and written into the connected controller again through its
// setters, in a fixed order.
#pragma once

#include <cstdint>

#include "Framework/include/LUMA-K90Setup.h"
#include "common/library_binding.h"

namespace luma::restore {

using Getter = decltype(&VLT_GetPADModeIndex);
using Setter = decltype(&VLT_SetPADModeIndex);

// One deck or display setting: a getter and the setter it feeds.
struct DeckSettingFunctions {
  Getter get = nullptr;
  Setter set = nullptr;
};
inline constexpr int kDeckSettingCount = 9;

// The library functions the pass calls; null where the library lacks one.
struct RestoreFunctions {
  decltype(&VLT_InitializeFramework) initializeFramework = nullptr;
  decltype(&VLT_GetProductId) getProductId = nullptr;
  decltype(&VLT_SetCurrentUSBInputAudio) resendRouting = nullptr;
  decltype(&VLT_SetCurrentBoostLevelIndex) resendOutputLevel = nullptr;
  decltype(&VLT_SetCurrentMidiChannelIndex) resendMidiChannel = nullptr;
  decltype(&VLT_GetFXBANKFILTERModeIndex) getFilter = nullptr;
  decltype(&VLT_SetFXBANKFILTERModeIndex) setFilter = nullptr;
  decltype(&VLT_GetFXBANKBFXModeIndex) getSlotItem = nullptr;
  decltype(&VLT_SetFXBANKBFXModeIndexAll) setSlot = nullptr;
  decltype(&VLT_GetFXBANKBFXTAILIndex) getSmoothing = nullptr;
  decltype(&VLT_SetFXBANKBFXTAILIndex) setSmoothing = nullptr;
  decltype(&VLT_GetCurrentFxBankBFXQ5Mode) getQ5Mode = nullptr;
  decltype(&VLT_SetFxBankBFXQ5Mode) setQ5Mode = nullptr;
  // Loop button type and length, pad mode, crossfader cut lag and curve,
  // time mode, hot cue countdown, RPM button, slow speed stabilizer.
  DeckSettingFunctions deck[kDeckSettingCount];
  decltype(&VLT_PostAutoSetupNotification) postAutoSetup = nullptr;
};

RestoreFunctions bindRestoreFunctions(common::LibraryBinding &library);

// Applies every saved setting; false (nothing applied) when the library does
// not know `deviceName`.
bool restoreSettings(const RestoreFunctions &fn, const char *deviceName);

}  // namespace luma::restore
