// The recording stand-in of the settings library (see fake_library.h).
// Built three ways: complete; LUMA_FAKE_PARTIAL leaves out a plain read,
// a device read and an effect item writer; LUMA_FAKE_EMPTY exports none of
// the library's names.
#include "tests/Setup/binding/fake_library.h"

#include <fcntl.h>
#include <unistd.h>

#include <type_traits>

using luma::setup::testing::FakeCall;
using luma::setup::testing::FakeLibraryState;

namespace {

// Returns the single state object shared by every recording function below and handed out by
// luma_fake_library_state. It is a function-local static, so it is built on first use and tests
// see the same calls, scripted answers, callbacks and pipe that the code under test touched.
FakeLibraryState &state() {
  static FakeLibraryState fake;
  return fake;
}

// Integral arguments are widened to uint64_t and appended to args in call order. For example, pid
// 7 followed by channel 2 gives args {7, 2}.
template <typename Integer>
requires std::is_integral_v<Integer>
void add(FakeCall &call, Integer value) {
  call.args.push_back(static_cast<uint64_t>(value));
}
// A device handle is recorded as its address value, so a test can check which handle was passed
// without dereferencing it.
[[maybe_unused]] void add(FakeCall &call, VLTDeviceInterfaceRef device) {
  call.args.push_back(reinterpret_cast<uintptr_t>(device));
}
// Each non-null uint32_t output receives the current nextOutput, which is then incremented, and
// the value is also logged in outputs. If nextOutput is 5, the caller reads 5, outputs gains 5 and
// the next output will get 6. A null pointer is skipped, so nothing is written or logged and the
// counter does not advance. A uint32_t info[4] parameter decays to this pointer, so only its first
// element is filled.
[[maybe_unused]] void add(FakeCall &call, uint32_t *output) {
  if (output == nullptr) return;
  *output = state().nextOutput++;
  call.outputs.push_back(*output);
}
// Every text query hands back the same static literal, which never needs freeing. Nothing is added
// to the record, so text pointers leave no trace in args or outputs.
[[maybe_unused]] void add(FakeCall &call, const char **text) {
  if (text != nullptr) *text = "text";
  (void)call;
}
// Names, records, callbacks and contexts are not recorded.
template <typename Pointee>
void add(FakeCall &, Pointee *) {}

// Shared body of every exported function. The fold applies add to each argument left to right, so
// several outputs are numbered in parameter order. The call is logged before the scripted result
// is chosen, and outputs are filled even when a failure code is then returned. Results for a name
// are consumed first-in, first-out, one per call. If a test queues {3, 0} for a name, the first
// call returns 3, the second 0, and later calls return success.
template <typename... Arguments>
[[maybe_unused]] VLTResult answer(const char *name, Arguments... arguments) {
  FakeCall call{name, {}, {}};
  (add(call, arguments), ...);
  state().calls.push_back(call);
  // operator[] creates an empty queue for a name that was never scripted, so unscripted names fall
  // through to success below.
  std::deque<uint32_t> &next = state().answers[name];
  if (next.empty()) return VLT_RESULT_SUCCESS;
  const uint32_t result = next.front();
  next.pop_front();
  return result;
}

}  // namespace

extern "C" {

// Defined outside the LUMA_FAKE_EMPTY guard with default visibility, so every build variant
// exports this accessor, including the one that exports none of the library's names.
__attribute__((visibility("default"))) FakeLibraryState *luma_fake_library_state() {
  return &state();
}

#ifndef LUMA_FAKE_EMPTY

// Each wrapper passes its own exported name and all of its arguments to answer. The name string is
// the key that tests script results under, so it must match the symbol exactly.
VLTResult VLT_GetProductId(const char *modelName, uint32_t *pid) {
  return answer("VLT_GetProductId", modelName, pid);
}
VLTResult VLT_IsUSBConnection(uint32_t pid) {
  return answer("VLT_IsUSBConnection", pid);
}
#ifndef LUMA_FAKE_PARTIAL
VLTResult VLT_GetPortInfo(uint32_t pid, uint32_t *port) {
  return answer("VLT_GetPortInfo", pid, port);
}
#endif
VLTResult VLT_GetPortInfoDevice(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t *port) {
  return answer("VLT_GetPortInfoDevice", pid, device, port);
}
// Only info[0] receives a generated value, because the array parameter is just a pointer once it
// reaches add.
VLTResult VLT_GetDeviceInfoDevice(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t info[4]) {
  return answer("VLT_GetDeviceInfoDevice", pid, device, info);
}
VLTResult VLT_GetPkgVersionText(uint32_t pid, const char **text) {
  return answer("VLT_GetPkgVersionText", pid, text);
}
VLTResult VLT_GetDriverVersionText(uint32_t pid, const char **text) {
  return answer("VLT_GetDriverVersionText", pid, text);
}
VLTResult VLT_GetUtilityVersionText(uint32_t pid, const char **text) {
  return answer("VLT_GetUtilityVersionText", pid, text);
}
VLTResult VLT_GetLibraryVersionText(uint32_t pid, const char **text) {
  return answer("VLT_GetLibraryVersionText", pid, text);
}
VLTResult VLT_GetFirmwareVersionIndex(uint32_t pid, uint32_t *version) {
  return answer("VLT_GetFirmwareVersionIndex", pid, version);
}
// The channel is recorded as an argument, and count receives the next generated number.
VLTResult VLT_GetNumOfInputAudioIndex(uint32_t pid, uint32_t channel, uint32_t *count) {
  return answer("VLT_GetNumOfInputAudioIndex", pid, channel, count);
}
VLTResult VLT_GetUSBInputAudioText(uint32_t pid, uint32_t channel, uint32_t index,
                                   uint32_t language, const char **text) {
  // All four integers are recorded, and text is set to the shared literal without being recorded.
  return answer("VLT_GetUSBInputAudioText", pid, channel, index, language, text);
}
VLTResult VLT_SetUSBInputAudio(uint32_t pid, uint32_t channel, uint32_t index) {
  return answer("VLT_SetUSBInputAudio", pid, channel, index);
}
VLTResult VLT_GetWarningTextForSetUSBAudioInput(uint32_t pid, uint32_t channel, uint32_t result,
                                                uint32_t language, const char **text,
                                                uint32_t warning) {
  // The warning code comes after the text pointer. It is still appended to args, directly after
  // language, because the text pointer adds no entry.
  return answer("VLT_GetWarningTextForSetUSBAudioInput", pid, channel, result, language, text,
                warning);
}
VLTResult VLT_GetCurrentUSBInputAudioIndex(uint32_t pid, uint32_t channel, uint32_t *index) {
  return answer("VLT_GetCurrentUSBInputAudioIndex", pid, channel, index);
}
VLTResult VLT_SetCurrentUSBInputAudio(uint32_t pid, uint32_t channel) {
  return answer("VLT_SetCurrentUSBInputAudio", pid, channel);
}
VLTResult VLT_SetUSBInputAudioDirect(uint32_t pid, uint32_t channel, uint32_t second,
                                     uint32_t code) {
  return answer("VLT_SetUSBInputAudioDirect", pid, channel, second, code);
}
VLTResult VLT_GetNumOfBoostLevelIndex(uint32_t pid, uint32_t *count) {
  return answer("VLT_GetNumOfBoostLevelIndex", pid, count);
}
VLTResult VLT_GetBoostLevelText(uint32_t pid, uint32_t index, uint32_t language,
                                const char **text) {
  return answer("VLT_GetBoostLevelText", pid, index, language, text);
}
VLTResult VLT_SetBoostLevelIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_SetBoostLevelIndex", pid, index);
}
VLTResult VLT_GetCurrentBoostLevelIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_GetCurrentBoostLevelIndex", pid, index);
}
VLTResult VLT_SetCurrentBoostLevelIndex(uint32_t pid) {
  return answer("VLT_SetCurrentBoostLevelIndex", pid);
}
VLTResult VLT_GetMidiChannelText(uint32_t pid, uint32_t index, uint32_t language,
                                 const char **text) {
  return answer("VLT_GetMidiChannelText", pid, index, language, text);
}
VLTResult VLT_SetMidiChannelIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_SetMidiChannelIndex", pid, index);
}
VLTResult VLT_GetCurrentMidiChannelIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_GetCurrentMidiChannelIndex", pid, index);
}
VLTResult VLT_GetNumOfMidiChannelIndex(uint32_t pid, uint32_t *count) {
  return answer("VLT_GetNumOfMidiChannelIndex", pid, count);
}
VLTResult VLT_SetCurrentMidiChannelIndex(uint32_t pid) {
  return answer("VLT_SetCurrentMidiChannelIndex", pid);
}
VLTResult VLT_GetNumOfMidiKeyModeIndex(uint32_t pid, uint32_t *count) {
  return answer("VLT_GetNumOfMidiKeyModeIndex", pid, count);
}
VLTResult VLT_GetMidiKeyModeText(uint32_t pid, uint32_t index, uint32_t language,
                                 const char **text) {
  return answer("VLT_GetMidiKeyModeText", pid, index, language, text);
}
VLTResult VLT_SetMidiKeyModeIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_SetMidiKeyModeIndex", pid, index);
}
VLTResult VLT_SetCurrentMidiKeyModeIndex(uint32_t pid) {
  return answer("VLT_SetCurrentMidiKeyModeIndex", pid);
}
VLTResult VLT_GetMixerInputSelectorStatus(uint32_t pid, uint32_t channel, uint32_t *position) {
  return answer("VLT_GetMixerInputSelectorStatus", pid, channel, position);
}
VLTResult VLT_GetInputSelectorStatusDevice(uint32_t pid, VLTDeviceInterfaceRef device,
                                           uint32_t channel, uint32_t *position) {
  return answer("VLT_GetInputSelectorStatusDevice", pid, device, channel, position);
}
VLTResult VLT_GetMixerSeratoActiveStatus(uint32_t pid, uint32_t *active) {
  return answer("VLT_GetMixerSeratoActiveStatus", pid, active);
}
#ifndef LUMA_FAKE_PARTIAL
VLTResult VLT_GetSeratoActiveStatusDevice(uint32_t pid, VLTDeviceInterfaceRef device,
                                          uint32_t *active) {
  return answer("VLT_GetSeratoActiveStatusDevice", pid, device, active);
}
#endif
VLTResult VLT_GetNumOfFXBANKFILTERModeIndex(uint32_t pid, uint32_t *count) {
  return answer("VLT_GetNumOfFXBANKFILTERModeIndex", pid, count);
}
VLTResult VLT_GetFXBANKFILTERModeText(uint32_t pid, uint32_t type, uint32_t language,
                                      const char **text) {
  return answer("VLT_GetFXBANKFILTERModeText", pid, type, language, text);
}
// The device handle lands in args between pid and bank, so tests index the bank at position 2.
VLTResult VLT_SetFXBANKFILTERModeIndex(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank,
                                       uint32_t type, uint32_t parameter, uint32_t send) {
  return answer("VLT_SetFXBANKFILTERModeIndex", pid, device, bank, type, parameter, send);
}
VLTResult VLT_GetFXBANKFILTERModeIndex(uint32_t pid, uint32_t bank, uint32_t *type,
                                       uint32_t *parameter) {
  // Two outputs are filled in parameter order. If nextOutput is 10, type gets 10 and parameter
  // gets 11.
  return answer("VLT_GetFXBANKFILTERModeIndex", pid, bank, type, parameter);
}
VLTResult VLT_GetNumOfFXBANKBEATEFFECTModeIndex(uint32_t pid, uint32_t slot, uint32_t *count) {
  return answer("VLT_GetNumOfFXBANKBEATEFFECTModeIndex", pid, slot, count);
}
VLTResult VLT_GetFXBANKBEATEFFECTModeText(uint32_t pid, uint32_t slot, uint32_t index,
                                          uint32_t language, const char **text) {
  return answer("VLT_GetFXBANKBEATEFFECTModeText", pid, slot, index, language, text);
}
#ifndef LUMA_FAKE_PARTIAL
VLTResult VLT_SetFXBANKBFXModeIndex(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank,
                                    uint32_t slot, uint32_t item, uint32_t value, uint32_t send) {
  return answer("VLT_SetFXBANKBFXModeIndex", pid, device, bank, slot, item, value, send);
}
#endif
// All nine arguments are recorded, in the order pid, device, bank, slot, effect, beat, parameter,
// depth, send.
VLTResult VLT_SetFXBANKBFXModeIndexAll(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank,
                                       uint32_t slot, uint32_t effect, uint32_t beat,
                                       uint32_t parameter, uint32_t depth, uint32_t send) {
  return answer("VLT_SetFXBANKBFXModeIndexAll", pid, device, bank, slot, effect, beat, parameter,
                depth, send);
}
VLTResult VLT_GetFXBANKBFXModeIndex(uint32_t pid, uint32_t bank, uint32_t slot, uint32_t item,
                                    uint32_t *value) {
  return answer("VLT_GetFXBANKBFXModeIndex", pid, bank, slot, item, value);
}
VLTResult VLT_SetFXBANKBFXTAILIndex(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank,
                                    uint32_t slot, uint32_t smoothing, uint32_t send) {
  return answer("VLT_SetFXBANKBFXTAILIndex", pid, device, bank, slot, smoothing, send);
}
VLTResult VLT_GetFXBANKBFXTAILIndex(uint32_t pid, uint32_t bank, uint32_t slot,
                                    uint32_t *smoothing) {
  return answer("VLT_GetFXBANKBFXTAILIndex", pid, bank, slot, smoothing);
}
VLTResult VLT_SetFxBankBFXQ5Mode(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank,
                                 uint32_t slot, uint32_t mode, uint32_t send) {
  return answer("VLT_SetFxBankBFXQ5Mode", pid, device, bank, slot, mode, send);
}
VLTResult VLT_GetCurrentFxBankBFXQ5Mode(uint32_t pid, uint32_t bank, uint32_t slot,
                                        uint32_t *mode) {
  return answer("VLT_GetCurrentFxBankBFXQ5Mode", pid, bank, slot, mode);
}
VLTResult VLT_GetFXBankBFXStatus(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t bank,
                                 uint8_t record[VLT_FX_STATUS_SIZE]) {
  // The record buffer falls to the catch-all overload, so it is neither written nor recorded. The
  // caller's bytes stay as they were.
  return answer("VLT_GetFXBankBFXStatus", pid, device, bank, record);
}
VLTResult VLT_Set4BEATLOOPBUTTONTypeIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_Set4BEATLOOPBUTTONTypeIndex", pid, index);
}
VLTResult VLT_Get4BEATLOOPBUTTONTypeIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_Get4BEATLOOPBUTTONTypeIndex", pid, index);
}
VLTResult VLT_Set4BeatLoopButtonLengthIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_Set4BeatLoopButtonLengthIndex", pid, index);
}
VLTResult VLT_GetCurrent4BeatLoopButtonLengthIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_GetCurrent4BeatLoopButtonLengthIndex", pid, index);
}
VLTResult VLT_GetPADModeIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_GetPADModeIndex", pid, index);
}
VLTResult VLT_SetPADModeIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_SetPADModeIndex", pid, index);
}
VLTResult VLT_GetNumOfFaderStartModeIndex(uint32_t pid, uint32_t *count) {
  return answer("VLT_GetNumOfFaderStartModeIndex", pid, count);
}
VLTResult VLT_GetFaderStartModeText(uint32_t pid, uint32_t mode, uint32_t language,
                                    const char **text) {
  return answer("VLT_GetFaderStartModeText", pid, mode, language, text);
}
VLTResult VLT_SetFaderStartModeIndex(uint32_t pid, uint32_t mode, uint32_t sync) {
  return answer("VLT_SetFaderStartModeIndex", pid, mode, sync);
}
VLTResult VLT_GetCurrentFaderStartModeIndex(uint32_t pid, uint32_t *mode, uint32_t *sync) {
  // mode and sync are both outputs and receive consecutive generated values, mode first.
  return answer("VLT_GetCurrentFaderStartModeIndex", pid, mode, sync);
}
VLTResult VLT_SetCROSSFADERCUTLAGIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_SetCROSSFADERCUTLAGIndex", pid, index);
}
VLTResult VLT_GetCROSSFADERCUTLAGIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_GetCROSSFADERCUTLAGIndex", pid, index);
}
VLTResult VLT_GetNumOfCROSSFADERModeIndex(uint32_t pid, uint32_t *count) {
  return answer("VLT_GetNumOfCROSSFADERModeIndex", pid, count);
}
VLTResult VLT_GetCROSSFADERModeText(uint32_t pid, uint32_t index, uint32_t language,
                                    const char **text) {
  return answer("VLT_GetCROSSFADERModeText", pid, index, language, text);
}
VLTResult VLT_SetCROSSFADERCUTLAGModeIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_SetCROSSFADERCUTLAGModeIndex", pid, index);
}
VLTResult VLT_GetCurrentCROSSFADERModeIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_GetCurrentCROSSFADERModeIndex", pid, index);
}
VLTResult VLT_GetTimeModeIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_GetTimeModeIndex", pid, index);
}
VLTResult VLT_SetTimeModeIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_SetTimeModeIndex", pid, index);
}
VLTResult VLT_GetHotCueCntDwnIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_GetHotCueCntDwnIndex", pid, index);
}
VLTResult VLT_SetHotCueCntDwnIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_SetHotCueCntDwnIndex", pid, index);
}
VLTResult VLT_SetRpmButtonModeIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_SetRpmButtonModeIndex", pid, index);
}
VLTResult VLT_GetRpmButtonModeIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_GetRpmButtonModeIndex", pid, index);
}
VLTResult VLT_SetSlowSpeedStabilizerModeIndex(uint32_t pid, uint32_t index) {
  return answer("VLT_SetSlowSpeedStabilizerModeIndex", pid, index);
}
VLTResult VLT_GetSlowSpeedStabilizerModeIndex(uint32_t pid, uint32_t *index) {
  return answer("VLT_GetSlowSpeedStabilizerModeIndex", pid, index);
}
VLTResult VLT_InitializeFramework(void) {
  // Calls with no arguments are logged with empty args and outputs but still consume scripted
  // results.
  return answer("VLT_InitializeFramework");
}
VLTResult VLT_DeinitializeFramework(void) {
  return answer("VLT_DeinitializeFramework");
}
VLTResult VLT_SetFrameworkDebugLevel(uint32_t pid, uint32_t level) {
  return answer("VLT_SetFrameworkDebugLevel", pid, level);
}
VLTResult VLT_GetFrameworkDebugLevel(uint32_t pid, uint32_t *level) {
  return answer("VLT_GetFrameworkDebugLevel", pid, level);
}

// The callback and context are stored before answer runs, so they stay registered even when a
// failure result is scripted. A second registration replaces the first. Only pid is recorded in
// the call log.
VLTResult VLT_RegisterInputAudioChangedCallback(uint32_t pid, VLTInputAudioChangedCallback callback,
                                                void *context) {
  state().inputAudioCallback = callback;
  state().inputAudioContext = context;
  return answer("VLT_RegisterInputAudioChangedCallback", pid);
}
// Only the callback is cleared, and the old context is kept. Dispatch checks the callback for
// null, so input-audio notifications are still counted but no longer delivered.
VLTResult VLT_UnregisterInputAudioChangedCallback(uint32_t pid) {
  state().inputAudioCallback = nullptr;
  return answer("VLT_UnregisterInputAudioChangedCallback", pid);
}

namespace {
// Level callbacks are stored by kind text, the same text that pending notifications carry.
// Registering a kind again overwrites its callback and context. As with the input-audio hook, the
// store happens even if a failure is scripted.
VLTResult registerLevel(const char *name, const char *kind, uint32_t pid,
                        VLTLevelChangedCallback callback, void *context) {
  state().levelCallbacks[kind] = {callback, context};
  return answer(name, pid);
}
// After the erase, dispatch finds no entry for this kind and drops its notifications, though it
// still counts them.
VLTResult unregisterLevel(const char *name, const char *kind, uint32_t pid) {
  state().levelCallbacks.erase(kind);
  return answer(name, pid);
}
}  // namespace

// Each public register and unregister pair below shares one kind string, which tests must use as
// the notification kind to reach that callback.
VLTResult VLT_RegisterBoostLevelChangedCallback(uint32_t pid, VLTLevelChangedCallback callback,
                                                void *context) {
  return registerLevel("VLT_RegisterBoostLevelChangedCallback", "BoostLevel", pid, callback,
                       context);
}
VLTResult VLT_UnregisterBoostLevelChangedCallback(uint32_t pid) {
  return unregisterLevel("VLT_UnregisterBoostLevelChangedCallback", "BoostLevel", pid);
}
VLTResult VLT_RegisterMidiChannelChangedCallback(uint32_t pid, VLTLevelChangedCallback callback,
                                                 void *context) {
  return registerLevel("VLT_RegisterMidiChannelChangedCallback", "MidiChannel", pid, callback,
                       context);
}
VLTResult VLT_UnregisterMidiChannelChangedCallback(uint32_t pid) {
  return unregisterLevel("VLT_UnregisterMidiChannelChangedCallback", "MidiChannel", pid);
}
VLTResult VLT_RegisterMidiKeyModeChangedCallback(uint32_t pid, VLTLevelChangedCallback callback,
                                                 void *context) {
  return registerLevel("VLT_RegisterMidiKeyModeChangedCallback", "MidiKeyMode", pid, callback,
                       context);
}
VLTResult VLT_UnregisterMidiKeyModeChangedCallback(uint32_t pid) {
  return unregisterLevel("VLT_UnregisterMidiKeyModeChangedCallback", "MidiKeyMode", pid);
}

// The pipe is created on the first call and reused afterwards, so every caller polls the same read
// end. The write end is kept in the state for tests to make that end readable. It is non-blocking
// so dispatch can drain it without stalling. If pipe2 fails, -1 is returned and notifyRead stays
// negative, so the next call tries again.
int VLT_GetNotificationFd(void) {
  FakeLibraryState &fake = state();
  if (fake.notifyRead < 0) {
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
    fake.notifyRead = ends[0];
    fake.notifyWrite = ends[1];
  }
  return fake.notifyRead;
}

int VLT_DispatchNotifications(void) {
  FakeLibraryState &fake = state();
  char drained[64];
  // Reads 64 bytes at a time until read returns 0 or fails, which on the empty non-blocking pipe
  // happens once all bytes are consumed. The descriptor then stops polling readable. The loop is
  // skipped entirely when no pipe was ever created.
  while (fake.notifyRead >= 0 && read(fake.notifyRead, drained, sizeof drained) > 0) {
  }
  // Pending notifications are delivered whether or not any bytes were in the pipe.
  int handled = 0;
  while (!fake.pending.empty()) {
    // The notification is copied and removed before its callback runs, so a callback that queues
    // more notifications has them handled in this same loop and counted.
    const FakeLibraryState::Notification notification = fake.pending.front();
    fake.pending.pop_front();
    // The count includes notifications that no callback receives. Two pending InputAudio entries
    // with no callback registered return 2 and invoke nothing.
    ++handled;
    // Input-audio callbacks get both values and the stored context. Level callbacks, looked up by
    // kind below, get only the first value and their own context. A kind with no entry is counted
    // and dropped.
    if (notification.kind == "InputAudio") {
      if (fake.inputAudioCallback != nullptr)
        fake.inputAudioCallback(notification.first, notification.second, fake.inputAudioContext);
      continue;
    }
    const auto level = fake.levelCallbacks.find(notification.kind);
    if (level != fake.levelCallbacks.end() && level->second.first != nullptr)
      level->second.first(notification.first, level->second.second);
  }
  return handled;
}

VLTResult VLT_RegisterAutoSetupCallback(const char *deviceName, VLTAutoSetupCallback callback,
                                        void *context) {
  // The device name, callback and context all hit the catch-all overload, so this call is logged
  // with empty args, and the callback is never stored or invoked.
  return answer("VLT_RegisterAutoSetupCallback", deviceName, callback, context);
}
VLTResult VLT_UnregisterAutoSetupCallback(const char *deviceName) {
  return answer("VLT_UnregisterAutoSetupCallback", deviceName);
}

#endif  // LUMA_FAKE_EMPTY

}  // extern "C"
