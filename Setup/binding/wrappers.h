// The utility's calls into the settings library: one wrapper per bound
// export, with the export's name, parameters and result. Every wrapper
// answers 102 and does nothing when its function is not bound.
//
// The wrappers that forward unchanged, retry on 106 or fall back to a plain
// variant are constant function objects built from the table of pointers;
// the wrappers with work of their own are functions. Being objects, the
// forwarding wrappers are never confused with the library's own
// declarations: a call with a device handle finds only these.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "Framework/include/LUMA-K90Setup.h"
#include "Setup/binding/library_functions.h"

namespace luma::setup {

// Every call of the utility names the model by this product identifier.
inline constexpr uint32_t kSetupProductId = VLT_PRODUCT_ID;

// The functions bound now (all null before binding).
const LibraryFunctions &boundFunctions();
// Replaces them; the binding does this once, tests as often as they like.
void installLibraryFunctions(const LibraryFunctions &functions);

// A copy of the last debug level the library accepted; the effect bank
// calls log while it is non-zero.
extern uint32_t _debugLevelFrk;

// How many calls so far answered that a controller did not take the
// request (106 held by another program, 107 open or request failed). The
// window compares it around a change to tell whether the change reached
// the controller.
uint64_t failedRequestCount();

namespace detail {

// Counts a result of a bound call; answers it unchanged.
VLTResult noteResult(VLTResult result);

template <auto Pointer>
using BoundType = std::remove_cvref_t<decltype(std::declval<LibraryFunctions>().*Pointer)>;

// Forwards unchanged.
template <auto Pointer, typename Function = BoundType<Pointer>>
struct PlainCall;
template <auto Pointer, typename... Parameters>
struct PlainCall<Pointer, VLTResult (*)(Parameters...)> {
  VLTResult operator()(Parameters... parameters) const {
    const auto function = boundFunctions().*Pointer;
    if (function == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
    return noteResult(function(parameters...));
  }
};

// A plain call as a function pointer, for tables of pointers (the effect
// catalogue's), so that its results are counted too.
template <auto Pointer, typename Function = BoundType<Pointer>>
struct CountedPointer;
template <auto Pointer, typename... Parameters>
struct CountedPointer<Pointer, VLTResult (*)(Parameters...)> {
  static VLTResult call(Parameters... parameters) {
    return PlainCall<Pointer>{}(parameters...);
  }
};

// Passes the caller's device handle; when another program holds the
// controller (106), calls once more with a null handle so that the library
// opens the controller by itself, and answers that second result.
template <auto Pointer, typename Function = BoundType<Pointer>>
struct ExclusiveRetryCall;
template <auto Pointer, typename... Rest>
struct ExclusiveRetryCall<Pointer, VLTResult (*)(uint32_t, VLTDeviceInterfaceRef, Rest...)> {
  VLTResult operator()(uint32_t productId, VLTDeviceInterfaceRef device, Rest... rest) const {
    const auto function = boundFunctions().*Pointer;
    if (function == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
    const VLTResult result = function(productId, device, rest...);
    // A null handle already let the library choose: the same call again
    // could only answer the same.
    if (result != VLT_RESULT_EXCLUSIVE_ACCESS || device == nullptr) return noteResult(result);
    return noteResult(function(productId, nullptr, rest...));
  }
};

// The device variant of a read, or its plain variant: at once without a
// handle, and when the device variant answers 106.
template <auto DevicePointer, auto PlainPointer, typename Function = BoundType<DevicePointer>>
struct DeviceOrPlainCall;
template <auto DevicePointer, auto PlainPointer, typename... Rest>
struct DeviceOrPlainCall<DevicePointer, PlainPointer,
                         VLTResult (*)(uint32_t, VLTDeviceInterfaceRef, Rest...)> {
  VLTResult operator()(uint32_t productId, VLTDeviceInterfaceRef device, Rest... rest) const {
    if (device != nullptr) {
      const auto deviceVariant = boundFunctions().*DevicePointer;
      if (deviceVariant == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
      const VLTResult result = deviceVariant(productId, device, rest...);
      if (result != VLT_RESULT_EXCLUSIVE_ACCESS) return noteResult(result);
    }
    const auto plainVariant = boundFunctions().*PlainPointer;
    if (plainVariant == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
    return noteResult(plainVariant(productId, rest...));
  }
};

}  // namespace detail

// X(wrapper name, pointer) of the wrappers that forward unchanged.
#define LUMA_SETUP_PLAIN_WRAPPERS(X)                                                \
  X(VLT_GetProductId, GetProductId)                                                 \
  X(VLT_IsUSBConnection, IsUSBConnection)                                           \
  X(VLT_GetPortInfo, GetUSBPortInfo)                                                \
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
  X(VLT_GetMixerSeratoActiveStatus, GetMixerSeratoActiveStatus)                     \
  X(VLT_GetNumOfFXBANKFILTERModeIndex, GetNumOfFXBANKFilterModeIndex)               \
  X(VLT_GetFXBANKFILTERModeText, GetFXBANKFilterModeText)                           \
  X(VLT_GetFXBANKFILTERModeIndex, GetFXBANKFILTERModeIndex)                         \
  X(VLT_GetNumOfFXBANKBEATEFFECTModeIndex, GetNumOfFXBANKBFXModeIndex)              \
  X(VLT_GetFXBANKBEATEFFECTModeText, GetFXBANKBFXModeText)                          \
  X(VLT_GetFXBANKBFXModeIndex, GetFXBANKBFXModeIndex)                               \
  X(VLT_GetFXBANKBFXTAILIndex, GetFXBANKBFXTAILIndex)                               \
  X(VLT_SetFxBankBFXQ5Mode, SetFxBankBFXQ5Mode)                                     \
  X(VLT_GetCurrentFxBankBFXQ5Mode, GetCurrentFxBankBFXQ5Mode)                       \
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
  X(VLT_SetCROSSFADERModeIndex, SetCROSSFADERModeIndex)                             \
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
  X(VLT_GetFrameworkDebugLevel, GetFrameworkDebugLevel)                             \
  X(VLT_RegisterAutoSetupCallback, RegisterAutoSetupCallback)                       \
  X(VLT_UnregisterAutoSetupCallback, UnregisterAutoSetupCallback)

#define LUMA_SETUP_DEFINE_PLAIN(wrapperName, pointer) \
  inline constexpr detail::PlainCall<&LibraryFunctions::pointer> wrapperName{};
LUMA_SETUP_PLAIN_WRAPPERS(LUMA_SETUP_DEFINE_PLAIN)
#undef LUMA_SETUP_DEFINE_PLAIN

// Retrying once with a null handle on 106.
inline constexpr detail::ExclusiveRetryCall<&LibraryFunctions::GetDeviceInfoDevice>
    VLT_GetDeviceInfoDevice{};
inline constexpr detail::ExclusiveRetryCall<&LibraryFunctions::SetFXBANKFILTERModeIndex>
    VLT_SetFXBANKFILTERModeIndex{};
inline constexpr detail::ExclusiveRetryCall<&LibraryFunctions::SetFXBANKBFXModeIndex>
    VLT_SetFXBANKBFXModeIndex{};
inline constexpr detail::ExclusiveRetryCall<&LibraryFunctions::SetFXBANKBFXModeIndexAll>
    VLT_SetFXBANKBFXModeIndexAll{};
inline constexpr detail::ExclusiveRetryCall<&LibraryFunctions::SetFXBANKBFXTAILIndex>
    VLT_SetFXBANKBFXTAILIndex{};
inline constexpr detail::ExclusiveRetryCall<&LibraryFunctions::GetFXBankBFXStatus>
    VLT_GetFXBankBFXStatus{};

// The device variant, or the plain one without a handle or on 106.
inline constexpr detail::DeviceOrPlainCall<&LibraryFunctions::GetUSBPortInfoDevice,
                                           &LibraryFunctions::GetUSBPortInfo>
    VLT_GetPortInfoDevice{};
inline constexpr detail::DeviceOrPlainCall<&LibraryFunctions::GetInputSelectorStatusDevice,
                                           &LibraryFunctions::GetMixerInputSelectorStatus>
    VLT_GetInputSelectorStatusDevice{};
inline constexpr detail::DeviceOrPlainCall<&LibraryFunctions::GetSeratoActiveStatusDevice,
                                           &LibraryFunctions::GetMixerSeratoActiveStatus>
    VLT_GetSeratoActiveStatusDevice{};

// Forwards; on 100 also keeps `level` in _debugLevelFrk. Any other answer
// leaves the copy as it was.
VLTResult VLT_SetFrameworkDebugLevel(uint32_t productId, uint32_t level);

// Sending a stored value again: each reads the value the library holds and
// writes it back with sending on, retrying a 106 with a null handle (except
// the Q5 mode, whose write answers unchanged). 102 when a function is
// unbound; the first answer other than 100 ends the operation.
VLTResult VLT_SetCurrentFxBankFilter(uint32_t productId, VLTDeviceInterfaceRef device,
                                     uint32_t bank);
// Items 0-3 (type, beat, parameter, depth) in this order; 100 after all four.
VLTResult VLT_SetCurrentFxBankBFX(uint32_t productId, VLTDeviceInterfaceRef device, uint32_t bank,
                                  uint32_t slot);
VLTResult VLT_SetCurrentFxBankBFXSmoothingMode(uint32_t productId, VLTDeviceInterfaceRef device,
                                               uint32_t bank, uint32_t slot);
VLTResult VLT_SetCurrentFxBankBFXQ5Mode(uint32_t productId, VLTDeviceInterfaceRef device,
                                        uint32_t bank, uint32_t slot);

// True for USB channels 0 and 1 with routing choice 0, the one that carries
// the control tone. Uses no library function.
bool VLT_IsControlToneUSBInputAudioIndex(uint32_t productId, uint32_t channel, uint32_t index);

// The library's notification descriptor (-1 when unbound or there is none
// yet) and the dispatch that runs the registered callbacks on the calling
// thread (-1 when unbound). The window watches the descriptor on its event
// loop and dispatches when it is readable.
int VLT_GetNotificationFd();
int VLT_DispatchNotifications();

}  // namespace luma::setup
