// The settings library's exports that the setup utility binds by name, one
// function pointer per export (null until bound, null when the library
// lacks the name). The table gives each export's name and the pointer it is
// kept in; a few pointers carry names of their own.
#pragma once

#include <cstddef>

#include "Framework/include/LUMA-K90Setup.h"
#include "common/library_binding.h"

// X(exported name, pointer) in the order they are looked up.
#define LUMA_SETUP_BOUND_EXPORTS(X)                                                 \
  X(VLT_GetProductId, GetProductId)                                                 \
  X(VLT_IsUSBConnection, IsUSBConnection)                                           \
  X(VLT_GetPortInfo, GetUSBPortInfo)                                                \
  X(VLT_GetPortInfoDevice, GetUSBPortInfoDevice)                                    \
  X(VLT_GetDeviceInfoDevice, GetDeviceInfoDevice)                                   \
  X(VLT_GetPkgVersionText, GetPkgVersionText)                                       \
  X(VLT_GetDriverVersionText, GetDriverVersionText)                                 \
  X(VLT_GetUtilityVersionText, GetUtilityVersionText)                               \
  X(VLT_GetLibraryVersionText, GetLibraryVersionText)                               \
  X(VLT_GetFirmwareVersionIndex, GetFirmwareVersionIndex)                           \
  X(VLT_GetNumOfInputAudioIndex, GetNumOfInputAudioIndex)                           \
  X(VLT_GetUSBInputAudioText, GetUSBInputAudioText)                                 \
  X(VLT_SetUSBInputAudio, SetUSBInputAudio)                                         \
  X(VLT_GetWarningTextForSetUSBAudioInput, GetWarningTextForSetUSBAudioInput)       \
  X(VLT_GetCurrentUSBInputAudioIndex, GetCurrentUSBInputAudioIndex)                 \
  X(VLT_SetCurrentUSBInputAudio, SetCurrentUSBInputAudio)                           \
  X(VLT_SetUSBInputAudioDirect, SetUSBInputAudioDirect)                             \
  X(VLT_GetNumOfBoostLevelIndex, GetNumOfBoostLevelIndex)                           \
  X(VLT_GetBoostLevelText, GetBoostLevelText)                                       \
  X(VLT_SetBoostLevelIndex, SetBoostLevelIndex)                                     \
  X(VLT_GetCurrentBoostLevelIndex, GetCurrentBoostLevelIndex)                       \
  X(VLT_SetCurrentBoostLevelIndex, SetCurrentBoostLevelIndex)                       \
  X(VLT_GetMidiChannelText, GetMidiChannelText)                                     \
  X(VLT_SetMidiChannelIndex, SetMidiChannelIndex)                                   \
  X(VLT_GetCurrentMidiChannelIndex, GetCurrentMidiChannelIndex)                     \
  X(VLT_GetNumOfMidiChannelIndex, GetNumOfMidiChannelIndex)                         \
  X(VLT_SetCurrentMidiChannelIndex, SetCurrentMidiChannelIndex)                     \
  X(VLT_GetNumOfMidiKeyModeIndex, GetNumOfMidiKeyModeIndex)                         \
  X(VLT_GetMidiKeyModeText, GetMidiKeyModeText)                                     \
  X(VLT_SetMidiKeyModeIndex, SetMidiKeyModeIndex)                                   \
  X(VLT_SetCurrentMidiKeyModeIndex, SetCurrentMidiKeyModeIndex)                     \
  X(VLT_GetMixerInputSelectorStatus, GetMixerInputSelectorStatus)                   \
  X(VLT_GetInputSelectorStatusDevice, GetInputSelectorStatusDevice)                 \
  X(VLT_GetMixerSeratoActiveStatus, GetMixerSeratoActiveStatus)                     \
  X(VLT_GetSeratoActiveStatusDevice, GetSeratoActiveStatusDevice)                   \
  X(VLT_GetNumOfFXBANKFILTERModeIndex, GetNumOfFXBANKFilterModeIndex)               \
  X(VLT_GetFXBANKFILTERModeText, GetFXBANKFilterModeText)                           \
  X(VLT_SetFXBANKFILTERModeIndex, SetFXBANKFILTERModeIndex)                         \
  X(VLT_GetFXBANKFILTERModeIndex, GetFXBANKFILTERModeIndex)                         \
  X(VLT_GetNumOfFXBANKBEATEFFECTModeIndex, GetNumOfFXBANKBFXModeIndex)              \
  X(VLT_GetFXBANKBEATEFFECTModeText, GetFXBANKBFXModeText)                          \
  X(VLT_SetFXBANKBFXModeIndex, SetFXBANKBFXModeIndex)                               \
  X(VLT_SetFXBANKBFXModeIndexAll, SetFXBANKBFXModeIndexAll)                         \
  X(VLT_GetFXBANKBFXModeIndex, GetFXBANKBFXModeIndex)                               \
  X(VLT_SetFXBANKBFXTAILIndex, SetFXBANKBFXTAILIndex)                               \
  X(VLT_GetFXBANKBFXTAILIndex, GetFXBANKBFXTAILIndex)                               \
  X(VLT_SetFxBankBFXQ5Mode, SetFxBankBFXQ5Mode)                                     \
  X(VLT_GetCurrentFxBankBFXQ5Mode, GetCurrentFxBankBFXQ5Mode)                       \
  X(VLT_GetFXBankBFXStatus, GetFXBankBFXStatus)                                     \
  X(VLT_Set4BEATLOOPBUTTONTypeIndex, Set4BEATLOOPBUTTONTypeIndex)                   \
  X(VLT_Get4BEATLOOPBUTTONTypeIndex, Get4BEATLOOPBUTTONTypeIndex)                   \
  X(VLT_Set4BeatLoopButtonLengthIndex, Set4BeatLoopButtonLengthIndex)               \
  X(VLT_GetCurrent4BeatLoopButtonLengthIndex, GetCurrent4BeatLoopButtonLengthIndex) \
  X(VLT_GetPADModeIndex, GetPADModeIndex)                                           \
  X(VLT_SetPADModeIndex, SetPADModeIndex)                                           \
  X(VLT_GetNumOfFaderStartModeIndex, GetNumOfFaderStartModeIndex)                   \
  X(VLT_GetFaderStartModeText, GetFaderStartModeText)                               \
  X(VLT_SetFaderStartModeIndex, SetFaderStartModeIndex)                             \
  X(VLT_GetCurrentFaderStartModeIndex, GetCurrentFaderStartModeIndex)               \
  X(VLT_SetCROSSFADERCUTLAGIndex, SetCROSSFADERCUTLAGIndex)                         \
  X(VLT_GetCROSSFADERCUTLAGIndex, GetCROSSFADERCUTLAGIndex)                         \
  X(VLT_GetNumOfCROSSFADERModeIndex, GetNumOfCROSSFADERModeIndex)                   \
  X(VLT_GetCROSSFADERModeText, GetCROSSFADERModeText)                               \
  X(VLT_SetCROSSFADERCUTLAGModeIndex, SetCROSSFADERModeIndex)                       \
  X(VLT_GetCurrentCROSSFADERModeIndex, GetCurrentCROSSFADERModeIndex)               \
  X(VLT_GetTimeModeIndex, GetTimeModeIndex)                                         \
  X(VLT_SetTimeModeIndex, SetTimeModeIndex)                                         \
  X(VLT_GetHotCueCntDwnIndex, GetHotCueCntDwnIndex)                                 \
  X(VLT_SetHotCueCntDwnIndex, SetHotCueCntDwnIndex)                                 \
  X(VLT_SetRpmButtonModeIndex, SetRpmButtonModeIndex)                               \
  X(VLT_GetRpmButtonModeIndex, GetRpmButtonModeIndex)                               \
  X(VLT_SetSlowSpeedStabilizerModeIndex, SetSlowSpeedStabilizerModeIndex)           \
  X(VLT_GetSlowSpeedStabilizerModeIndex, GetSlowSpeedStabilizerModeIndex)           \
  X(VLT_RegisterInputAudioChangedCallback, RegisterInputAudioChangedCallback)       \
  X(VLT_UnregisterInputAudioChangedCallback, UnregisterInputAudioChangedCallback)   \
  X(VLT_RegisterBoostLevelChangedCallback, RegisterBoostLevelChangedCallback)       \
  X(VLT_UnregisterBoostLevelChangedCallback, UnregisterBoostLevelChangedCallback)   \
  X(VLT_RegisterMidiChannelChangedCallback, RegisterMidiChannelChangedCallback)     \
  X(VLT_UnregisterMidiChannelChangedCallback, UnregisterMidiChannelChangedCallback) \
  X(VLT_RegisterMidiKeyModeChangedCallback, RegisterMidiKeyModeChangedCallback)     \
  X(VLT_UnregisterMidiKeyModeChangedCallback, UnregisterMidiKeyModeChangedCallback) \
  X(VLT_InitializeFramework, InitializeFramework)                                   \
  X(VLT_DeinitializeFramework, DeinitializeFramework)                               \
  X(VLT_SetFrameworkDebugLevel, SetFrameworkDebugLevel)                             \
  X(VLT_GetFrameworkDebugLevel, GetFrameworkDebugLevel)

// On this system the library delivers its change notifications through a
// descriptor that the window's event loop watches; the "AutoSetup"
// notification comes the same way. These are bound as well.
#define LUMA_SETUP_NOTIFICATION_EXPORTS(X)                    \
  X(VLT_GetNotificationFd, GetNotificationFd)                 \
  X(VLT_DispatchNotifications, DispatchNotifications)         \
  X(VLT_RegisterAutoSetupCallback, RegisterAutoSetupCallback) \
  X(VLT_UnregisterAutoSetupCallback, UnregisterAutoSetupCallback)

namespace luma::setup {

// Declares one member per table row. decltype(&::exportName) takes the pointer type of the
// function that the library header declares under the exported name, so each signature follows
// that header, and a row naming an undeclared function fails to compile. The member takes the
// second column's name; for example, VLT_GetPortInfo is kept in GetUSBPortInfo and
// VLT_SetCROSSFADERCUTLAGModeIndex in SetCROSSFADERModeIndex. The nullptr initializer makes a
// value-initialized table all null, as with the empty braces that bindSettingsLibrary installs
// when the bundle fails to load.
#define LUMA_SETUP_DECLARE_POINTER(exportName, pointer) decltype(&::exportName) pointer = nullptr;

struct LibraryFunctions {
  // Expands the declaring macro once per row, with the bound exports first and then the
  // notification exports, so member order matches the order in which bindLibraryFunctions looks
  // the names up. To add an export, add a row to one of the tables. The member, its lookup and,
  // for the main table, its share of the count all follow from that row. The static_assert in the
  // source then needs the new total.
  LUMA_SETUP_BOUND_EXPORTS(LUMA_SETUP_DECLARE_POINTER)
  LUMA_SETUP_NOTIFICATION_EXPORTS(LUMA_SETUP_DECLARE_POINTER)
};

#undef LUMA_SETUP_DECLARE_POINTER

// Turns each row into the tokens +1 and ignores both columns, so the expansion after the leading 0
// reads 0 +1 +1 and so on, with one +1 per row.
#define LUMA_SETUP_COUNT_ONE(exportName, pointer) +1
// Counts only the rows of the main table, at compile time; the notification exports are not
// included. With the static_assert in the source, the build fails unless this is 85, so a row
// added or removed without changing that assertion is caught. For example, a table of three rows
// expands to 0 +1 +1 +1, which is 3. Because it is inline constexpr, it can be used in constant
// expressions and defined in every unit that includes this header.
inline constexpr std::size_t kBoundExportCount = 0 LUMA_SETUP_BOUND_EXPORTS(LUMA_SETUP_COUNT_ONE);
#undef LUMA_SETUP_COUNT_ONE

// Looks every name up in `library`, in table order.
LibraryFunctions bindLibraryFunctions(common::LibraryBinding &library);

}  // namespace luma::setup
