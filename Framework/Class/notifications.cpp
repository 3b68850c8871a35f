/*
 * Carries two change kinds, input audio and boost level, over one bus signal. A setter's post
 * keeps a copy of its user info as the last posted change and sends it. Once dispatched, the
 * process's single observer hands each received notification to inputAudioChanged or
 * boostLevelChanged, which call the callback in the table entry its ProductID names. Registering
 * needs pid to equal VLT_PRODUCT_ID and fills that entry; unregistering clears only the callback,
 * so later notifications stop at the null check. Auto setup notifications use any caller-given
 * device name.
 */
#include "Framework/Class/notifications.h"

#include "Framework/include/LUMA-K90Setup.h"
#include "protocol/usb_identity.h"

extern "C" {

// Stays null until the first registration; from then on it points at the observer.
void *_VLTFunc = nullptr;
// Callback and context tables are indexed by product identifier, and registration writes only
// entry VLT_PRODUCT_ID.
VLTInputAudioChangedCallback InputAudioChangedCallbackFunc[VLT_CALLBACK_TABLE_SIZE];
void *InputAudioChangedContext[VLT_CALLBACK_TABLE_SIZE];
VLTLevelChangedCallback BoostLevelChangedCallbackFunc[VLT_CALLBACK_TABLE_SIZE];
void *BoostLevelChangedContext[VLT_CALLBACK_TABLE_SIZE];
VLTLevelChangedCallback MidiChannelChangedCallbackFunc[VLT_CALLBACK_TABLE_SIZE];
void *MidiChannelChangedContext[VLT_CALLBACK_TABLE_SIZE];
VLTLevelChangedCallback MidiKeyModeChangedCallbackFunc[VLT_CALLBACK_TABLE_SIZE];
void *MidiKeyModeChangedContext[VLT_CALLBACK_TABLE_SIZE];
// Each holds a heap UserInfo of the last posted change of its kind, or null.
void *inputAudioInfo = nullptr;
void *boostLevelInfo = nullptr;
void *midiChannelInfo = nullptr;
void *midiKeyModeInfo = nullptr;

}  // extern "C"

namespace luma::framework {

namespace {

// The last posted userInfo of a kind, kept as a UserInfo owned here.
void rememberPosted(void *&slot, const UserInfo &info) {
  // Deleting null does nothing, so the first post needs no check.
  delete static_cast<UserInfo *>(slot);
  slot = new UserInfo(info);
}

void forgetPosted(void *&slot) {
  delete static_cast<UserInfo *>(slot);
  slot = nullptr;
}

// The product identifier of a notification when it names a table entry.
bool tableIndexOf(const UserInfo &info, uint32_t &index) {
  int64_t pid = 0;
  if (!platform::userInfoValue(info, "ProductID", pid)) return false;
  // The ProductID arrives with the notification, so it is bounds-checked before it indexes a
  // table.
  if (pid < 0 || pid >= VLT_CALLBACK_TABLE_SIZE) return false;
  index = static_cast<uint32_t>(pid);
  return true;
}

// A missing value reads as 0.
uint32_t valueOf(const UserInfo &info, const char *key) {
  int64_t value = 0;
  platform::userInfoValue(info, key, value);
  // Values are narrowed to 32 bits, and a missing key leaves 0.
  return static_cast<uint32_t>(value);
}

std::string inputAudioName() {
  return notificationName(protocol::kDeviceName, kInputAudioChangeSuffix);
}

std::string boostLevelName() {
  return notificationName(protocol::kDeviceName, kBoostLevelChangeSuffix);
}

// The process's observer; registering a callback makes it known as
// _VLTFunc.
platform::NotificationObserver &observer() {
  // Lives until the process ends, like the registrations it carries.
  static auto *instance = new platform::NotificationObserver(kNotificationChannel);
  return *instance;
}

platform::NotificationObserver &registeringObserver() {
  // Returns the same observer as observer(); only the registration paths record it.
  _VLTFunc = &observer();
  return observer();
}

// Registering one kind: forget the last posted change of the kind, observe
// its name (once per process), and fill entry `pid` of its tables.
template <typename Callback>
uint32_t registerCallback(uint32_t pid, Callback callback, void *context, Callback *callbacks,
                          void **contexts, void *&lastPosted, const std::string &name,
                          void (*changed)(const UserInfo &)) {
  if (pid != VLT_PRODUCT_ID) return VLT_RESULT_INVALID_ARGUMENT;
  // Clears the remembered change before the callback is installed.
  forgetPosted(lastPosted);
  registeringObserver().observe(
      name, [changed](const std::string &, const UserInfo &info) { changed(info); });
  // pid serves both as the checked product identifier and as the table index.
  callbacks[pid] = callback;
  contexts[pid] = context;
  return VLT_RESULT_SUCCESS;
}

// Only the callback entry is cleared; the context and the observer stay.
template <typename Callback>
uint32_t unregisterCallback(uint32_t pid, Callback *callbacks) {
  if (pid != VLT_PRODUCT_ID) return VLT_RESULT_INVALID_ARGUMENT;
  // The context entry keeps its old value until the next registration overwrites it.
  callbacks[pid] = nullptr;
  return VLT_RESULT_SUCCESS;
}

}  // namespace

std::string notificationName(const char *modelName, const char *suffix) {
  return std::string(modelName) + suffix;
}

void postInputAudioChange(uint32_t channel, uint32_t index) {
  // ProductID is always VLT_PRODUCT_ID, so the receiving side finds the registered entry.
  UserInfo info = {{"ProductID", VLT_PRODUCT_ID}, {"Channel", channel}, {"Index", index}};
  // The copy is stored before posting, and it replaces and frees the previous one.
  rememberPosted(inputAudioInfo, info);
  platform::postNotification(kNotificationChannel, inputAudioName(), info);
}

void postBoostLevelChange(uint32_t index) {
  UserInfo info = {{"ProductID", VLT_PRODUCT_ID}, {"Index", index}};
  rememberPosted(boostLevelInfo, info);
  platform::postNotification(kNotificationChannel, boostLevelName(), info);
}

void inputAudioChanged(const UserInfo &info) {
  uint32_t pid = 0;
  // Drops notifications with no usable ProductID or no registered callback; a missing Channel or
  // Index reaches the callback as 0.
  if (!tableIndexOf(info, pid) || InputAudioChangedCallbackFunc[pid] == nullptr) return;
  InputAudioChangedCallbackFunc[pid](valueOf(info, "Channel"), valueOf(info, "Index"),
                                     InputAudioChangedContext[pid]);
}

void boostLevelChanged(const UserInfo &info) {
  uint32_t pid = 0;
  if (!tableIndexOf(info, pid) || BoostLevelChangedCallbackFunc[pid] == nullptr) return;
  // Boost level callbacks get only Index and the context.
  BoostLevelChangedCallbackFunc[pid](valueOf(info, "Index"), BoostLevelChangedContext[pid]);
}

}  // namespace luma::framework

using namespace luma::framework;

extern "C" {

VLT_EXPORT VLTResult VLT_RegisterInputAudioChangedCallback(uint32_t pid,
                                                           VLTInputAudioChangedCallback callback,
                                                           void *context) {
  return registerCallback(pid, callback, context, InputAudioChangedCallbackFunc,
                          InputAudioChangedContext, inputAudioInfo, inputAudioName(),
                          inputAudioChanged);
}

VLT_EXPORT VLTResult VLT_UnregisterInputAudioChangedCallback(uint32_t pid) {
  return unregisterCallback(pid, InputAudioChangedCallbackFunc);
}

VLT_EXPORT VLTResult VLT_RegisterBoostLevelChangedCallback(uint32_t pid,
                                                           VLTLevelChangedCallback callback,
                                                           void *context) {
  return registerCallback(pid, callback, context, BoostLevelChangedCallbackFunc,
                          BoostLevelChangedContext, boostLevelInfo, boostLevelName(),
                          boostLevelChanged);
}

VLT_EXPORT VLTResult VLT_UnregisterBoostLevelChangedCallback(uint32_t pid) {
  return unregisterCallback(pid, BoostLevelChangedCallbackFunc);
}

// This model has no MIDI settings to announce.
VLT_EXPORT VLTResult VLT_RegisterMidiChannelChangedCallback(uint32_t, VLTLevelChangedCallback,
                                                            void *) {
  return VLT_RESULT_INVALID_ARGUMENT;
}

VLT_EXPORT VLTResult VLT_UnregisterMidiChannelChangedCallback(uint32_t) {
  return VLT_RESULT_INVALID_ARGUMENT;
}

VLT_EXPORT VLTResult VLT_RegisterMidiKeyModeChangedCallback(uint32_t, VLTLevelChangedCallback,
                                                            void *) {
  return VLT_RESULT_INVALID_ARGUMENT;
}

VLT_EXPORT VLTResult VLT_UnregisterMidiKeyModeChangedCallback(uint32_t) {
  return VLT_RESULT_INVALID_ARGUMENT;
}

VLT_EXPORT int VLT_GetNotificationFd(void) {
  // Creates the observer on first use, so the descriptor exists even before any registration.
  return observer().fd();
}

VLT_EXPORT int VLT_DispatchNotifications(void) {
  return observer().dispatch();
}

VLT_EXPORT VLTResult VLT_PostAutoSetupNotification(const char *deviceName) {
  if (deviceName == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  // Posts an empty user info under the caller's device name rather than kDeviceName, so only
  // observers registered with the same name receive it.
  luma::platform::postNotification(kNotificationChannel,
                                   notificationName(deviceName, kAutoSetupSuffix), {});
  return VLT_RESULT_SUCCESS;
}

VLT_EXPORT VLTResult VLT_RegisterAutoSetupCallback(const char *deviceName,
                                                   VLTAutoSetupCallback callback, void *context) {
  if (deviceName == nullptr || callback == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  // The callback gets only its context; the user info is ignored.
  observer().observe(
      notificationName(deviceName, kAutoSetupSuffix),
      [callback, context](const std::string &, const UserInfo &) { callback(context); });
  return VLT_RESULT_SUCCESS;
}

VLT_EXPORT VLTResult VLT_UnregisterAutoSetupCallback(const char *deviceName) {
  if (deviceName == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  // Stops observing the name, built the same way as in registration.
  observer().forget(notificationName(deviceName, kAutoSetupSuffix));
  return VLT_RESULT_SUCCESS;
}

}  // extern "C"
