// Audio settings: USB send routing with its check of the input selectors,
// output level, control tone level, the mixer status reads, and the MIDI
// functions this model does not support.
#include <array>
#include <optional>
#include <string>

#include "Framework/Class/audio_choice_lists.h"
#include "Framework/Class/audio_tables.h"
#include "Framework/Class/audio_warning_text.h"
#include "Framework/Class/call_frame.h"
#include "Framework/Class/notifications.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "protocol/value_layouts.h"

using namespace luma::framework;
using namespace luma::framework::audio;

namespace {

// Short names for the three result codes used below: 100, 101 (routing warning) and 102.
constexpr uint32_t kSuccess = VLT_RESULT_SUCCESS;
constexpr uint32_t kWarning = VLT_RESULT_ROUTING_WARNING;
constexpr uint32_t kInvalid = VLT_RESULT_INVALID_ARGUMENT;

// Routing channels run 0 to 2; a higher channel would index past the three rows of the routing
// tables.
bool validRouting(uint32_t pid, uint32_t channel) {
  return pid == kProductIdentifier && channel < kRoutingChannels;
}

// Zero-based settings key: routing channel 2 is stored as "Output2".
std::string outputKey(uint32_t channel) {
  return "Output" + std::to_string(channel);
}

// One-based, unlike outputKey: control tone channel 0 is stored as "ControlTonLevel1". Renaming
// the key would leave values already in the settings file unread.
std::string controlToneKey(uint32_t channel) {
  return "ControlTonLevel" + std::to_string(channel + 1);
}

// The audio getters report the stored integer as it is (no cut to 8 bits),
// so that a stored level out of range stays out of range for the re-send.
uint32_t storedInteger(const std::string &key, uint32_t defaultValue, uint32_t *out) {
  *out = defaultValue;
  // *out already holds the default, so a settings file without the key answers the default with
  // 100.
  return runCallFrame({.deviceStep = readStored([&](const auto &settings) {
                         // A negative stored integer wraps to a large unsigned value, which the
                         // SetCurrent functions then reject as outside their table.
                         if (auto value = settings.getInteger(key))
                           *out = static_cast<uint32_t>(*value);
                         // This step gives 100 whether or not the key is present.
                         return kSuccess;
                       })});
}

// Selector positions of mixer channels 1 and 2 (bytes 1 and 2).
using SelectorAnswer = std::array<uint8_t, 3>;

// Gives nullopt for any status other than VLT_IO_SUCCESS; each caller decides what a failed read
// costs.
std::optional<SelectorAnswer> readSelectors(VLTDeviceInterfaceRef device) {
  // Zero-filled, so a byte the call leaves alone reads as position 0.
  SelectorAnswer answer{};
  if (GetInputSelectorInfo(device, answer.data()) != VLT_IO_SUCCESS) return std::nullopt;
  return answer;
}

// Reads every controller's selectors and asks `warns` about the position of
// the routing channel's mixer channel: 102 for a failed read, 101 for the
// first warning, else 100. Controllers that cannot be opened are skipped.
template <typename Warns>
uint32_t checkSelectors(uint32_t channel, Warns warns) {
  // Counted once per check; each index below is then opened by library enumeration.
  const uint32_t count = controllerCount();
  for (uint32_t index = 0; index < count; ++index) {
    // Scoped to one iteration, so each controller is closed before the next is opened, and also on
    // the early returns below.
    OpenController controller(index);
    if (!controller.opened()) continue;
    const std::optional<SelectorAnswer> answer = readSelectors(controller.device());
    // One failed read ends the check with 102, even after earlier controllers passed.
    if (!answer) return kInvalid;
    // Routing channel 1 reads byte 2, and channels 0 and 2 read byte 1 (mixerChannelOf).
    if (warns((*answer)[mixerChannelOf(channel)])) return kWarning;
  }
  // Reached when every opened controller passed, or when none could be opened.
  return kSuccess;
}

// After a routing was sent: whether the controllers can carry it.
uint32_t routingCheck(uint32_t channel, uint32_t source) {
  // With no controller only the source decides: sources 0 and 1 give 101 on every channel.
  // Otherwise channel 2 never warns, and channels 0 and 1 warn at selector positions 0-5, 8, 9,
  // 19, 20, 23 and 24. For example, channel 1 with byte 2 at 6 gives 100.
  if (controllerCount() == 0) return warnsWithoutController(source) ? kWarning : kSuccess;
  return checkSelectors(
      channel, [channel](uint32_t position) { return selectorWarnsForRouting(channel, position); });
}

// Turns one controller's selector byte into the read value. A failed read, or a position outside
// 0-9 and 17-24 (such as 12), gives nullopt, which broadcastRead turns into 102.
ControllerRead selectorPositionRead(uint32_t channel) {
  return [channel](VLTDeviceInterfaceRef device) -> std::optional<uint32_t> {
    const std::optional<SelectorAnswer> answer = readSelectors(device);
    if (!answer) return std::nullopt;
    // Same byte choice as checkSelectors: routing channel 1 reads mixer channel 2.
    const uint32_t position = (*answer)[mixerChannelOf(channel)];
    if (!isValidSelectorPosition(position)) return std::nullopt;
    return position;
  };
}

// Serato answer byte 0; the buffer starts as 0xFFFF so that a missing
// answer reads as out of range.
using SeratoAnswer = std::array<uint8_t, 2>;

VLTIOReturn readSerato(VLTDeviceInterfaceRef device, SeratoAnswer &answer) {
  // Reset before every read. 0xFF fails both callers' check that byte 0 is at most 1, so a reply
  // that leaves byte 0 unwritten is rejected.
  answer = {0xFF, 0xFF};
  // Passed in as the buffer size, 2. What the call writes back here is not looked at; only byte 0
  // counts.
  uint16_t length = answer.size();
  return GetSeratoActiveInfo(device, answer.data(), &length);
}

// The warning text handed out last on this thread: valid until the next
// warning text call on the same thread.
thread_local std::string gWarningText;

// Copies into the thread's string so the pointer outlives the caller's temporary. A second call on
// the same thread overwrites the text the first pointer showed.
const char *keepWarningText(const std::string &text) {
  gWarningText = text;
  return gWarningText.c_str();
}

}  // namespace

extern "C" {

// ---- USB send routing -----------------------------------------------------

VLT_EXPORT VLTResult VLT_GetNumOfInputAudioIndex(uint32_t pid, uint32_t channel, uint32_t *count) {
  // Every valid routing channel offers the same 8 sources.
  if (!validRouting(pid, channel) || count == nullptr) return kInvalid;
  *count = kRoutingSources;
  return kSuccess;
}

// The unnamed fourth argument is not read. Example: channel 1, index 3 gives route text 9, "Post
// CH2 Fader".
VLT_EXPORT VLTResult VLT_GetUSBInputAudioText(uint32_t pid, uint32_t channel, uint32_t index,
                                              uint32_t, const char **text) {
  if (!validRouting(pid, channel) || index >= kRoutingSources || text == nullptr) return kInvalid;
  *text = routeText(channel, index);
  return kSuccess;
}

// The device step always gives 100, so the result is routingCheck's: a call can store the index
// and post the change, yet still return 101 or 102. Example: channel 0, index 3 sends entry [0][3]
// of the route word table and stores "Output0" = 3.
VLT_EXPORT VLTResult VLT_SetUSBInputAudio(uint32_t pid, uint32_t channel, uint32_t index) {
  if (!validRouting(pid, channel) || index >= kRoutingSources) return kInvalid;
  // The references captured by [&] are used only inside runCallFrame, which runs every step before
  // it returns.
  return runCallFrame(
      {.deviceStep = broadcastWrite({{SetMixerOutputSetting, routeWord(channel, index)}}),
       .store = {{outputKey(channel), index}},
       .notify = [&] { postInputAudioChange(channel, index); },
       .finish = [&](uint32_t) { return routingCheck(channel, index); }});
}

// Bypasses the tables. The code is only range-checked against 8, the word comes from the protocol
// layout with second + 1, and nothing is stored or notified.
VLT_EXPORT VLTResult VLT_SetUSBInputAudioDirect(uint32_t pid, uint32_t channel, uint32_t second,
                                                uint32_t code) {
  if (!validRouting(pid, channel) || code >= kRoutingSources) return kInvalid;
  return runCallFrame({.deviceStep = [&] {
    // Decided before anything is sent; with no controller, the broadcast loop would open nothing
    // anyway.
    if (controllerCount() == 0) return warnsWithoutController(code) ? kWarning : kSuccess;
    const uint16_t word = luma::protocol::layout::routing(channel, code, second + 1);
    // broadcastWrite only builds a step. The trailing () runs it here, so the write comes before
    // the selector check under the same lock; its 100 is dropped.
    broadcastWrite({{SetMixerOutputSetting, word}})();
    // Codes 0 and 1 give 101 unless the selector sits at 6 or 7 (code 1 at position 3 gives 101).
    // Codes 2 to 7 never warn.
    return checkSelectors(channel,
                          [code](uint32_t position) { return directCodeWarns(code, position); });
  }});
}

VLT_EXPORT VLTResult VLT_GetCurrentUSBInputAudioIndex(uint32_t pid, uint32_t channel,
                                                      uint32_t *index) {
  if (!validRouting(pid, channel) || index == nullptr) return kInvalid;
  // An absent key reads as source 0.
  return storedInteger(outputKey(channel), kDefaultRoutingSource, index);
}

// Re-sends the stored source only: there is no store, no notification and no routing check, so the
// result is 100 once the index passes.
VLT_EXPORT VLTResult VLT_SetCurrentUSBInputAudio(uint32_t pid, uint32_t channel) {
  uint32_t index = 0;
  // Any getter failure, including a wrong product or channel, is reported as 102.
  if (VLT_GetCurrentUSBInputAudioIndex(pid, channel, &index) != kSuccess) return kInvalid;
  // A stored index outside the table is not sent.
  if (index >= kRoutingSources) return kInvalid;
  return runCallFrame(
      {.deviceStep = broadcastWrite({{SetMixerOutputSetting, routeWord(channel, index)}})});
}

VLT_EXPORT VLTResult VLT_GetWarningTextForSetUSBAudioInput(uint32_t pid, uint32_t channel,
                                                           uint32_t result, uint32_t language,
                                                           const char **text, uint32_t warning) {
  const std::string resources = frameworkResourcesPath();
  // Only a 101 result has a warning text. Warnings run 0 to 2 and map to "WARNING1" to "WARNING3".
  if (result != kWarning || !validRouting(pid, channel) || warning >= kWarnings || text == nullptr)
    return kInvalid;
  const std::string key = warningKey(warning);
  // Languages 0-11 name a fixed folder. A missing file or key there still gives 100, with *text
  // null.
  if (const char *folder = languageFolder(language)) {
    const std::optional<std::string> value = localizedString(resources, folder, key);
    *text = value ? keepWarningText(*value) : nullptr;
    return kSuccess;
  }
  // 99 stands for the user's own language; any other number past 11 gives 102.
  if (language != kUserLanguage) return kInvalid;
  const std::optional<std::string> value =
      localizedString(resources, userLanguageFolder(resources), key);
  *text = keepWarningText(value.value_or(""));
  return kSuccess;
}

// ---- Output level ---------------------------------------------------------

VLT_EXPORT VLTResult VLT_GetNumOfBoostLevelIndex(uint32_t pid, uint32_t *count) {
  // Four levels: "-5 dB" at index 0 up to "-19 dB" at index 3.
  return choiceCount(pid, kBoostLevels, count);
}

VLT_EXPORT VLTResult VLT_GetBoostLevelText(uint32_t pid, uint32_t index, uint32_t,
                                           const char **text) {
  return choiceText(pid, index, kBoostLevels, _boostLevelText, text);
}

// Stores the index, not the device word. Index 0 sends 3 × 0x100 = 0x0300 and stores "MaxLevel" =
// 0.
VLT_EXPORT VLTResult VLT_SetBoostLevelIndex(uint32_t pid, uint32_t index) {
  if (pid != kProductIdentifier || index >= kBoostLevels) return kInvalid;
  return runCallFrame(
      {.deviceStep = broadcastWrite({{SetUSBOutputLevelSetting, outputLevelWord(index)}}),
       .store = {{"MaxLevel", index}},
       .notify = [&] { postBoostLevelChange(index); }});
}

VLT_EXPORT VLTResult VLT_GetCurrentBoostLevelIndex(uint32_t pid, uint32_t *index) {
  if (pid != kProductIdentifier || index == nullptr) return kInvalid;
  // Defaults to level 3, "-19 dB", when no level is stored.
  return storedInteger("MaxLevel", kDefaultBoostLevel, index);
}

VLT_EXPORT VLTResult VLT_SetCurrentBoostLevelIndex(uint32_t pid) {
  uint32_t index = 0;
  // A stored index above 3 is neither sent nor corrected.
  if (VLT_GetCurrentBoostLevelIndex(pid, &index) != kSuccess || index >= kBoostLevels)
    return kInvalid;
  return runCallFrame(
      {.deviceStep = broadcastWrite({{SetUSBOutputLevelSetting, outputLevelWord(index)}})});
}

// ---- Control tone ---------------------------------------------------------

VLT_EXPORT VLTResult VLT_SetControlToneSignalLevel(uint32_t pid, uint32_t channel, uint32_t level) {
  // Channels are 0 and 1, and levels 0 to 6 inclusive. The level is stored as given; only the sent
  // word goes through the layout.
  if (pid != kProductIdentifier || channel >= kControlToneChannels || level > kMaxControlToneLevel)
    return kInvalid;
  return runCallFrame(
      {.deviceStep = broadcastWrite(
           {{SetControlToneSignalLevel, luma::protocol::layout::controlTone(channel, level)}}),
       .store = {{controlToneKey(channel), level}}});
}

VLT_EXPORT VLTResult VLT_GetCurrentControlToneSignalLevel(uint32_t pid, uint32_t channel,
                                                          uint32_t *level) {
  if (pid != kProductIdentifier || channel >= kControlToneChannels || level == nullptr)
    return kInvalid;
  // Defaults to level 3 when the key is absent.
  return storedInteger(controlToneKey(channel), kDefaultControlToneLevel, level);
}

// ---- Mixer status ---------------------------------------------------------

VLT_EXPORT VLTResult VLT_GetMixerInputSelectorStatus(uint32_t pid, uint32_t channel,
                                                     uint32_t *position) {
  if (!validRouting(pid, channel) || position == nullptr) return kInvalid;
  // *position is written only when a controller answers, and the last one read wins. With no
  // controller the call gives 100 and leaves *position as the caller had it.
  return runCallFrame({.deviceStep = broadcastRead(selectorPositionRead(channel), position)});
}

VLT_EXPORT VLTResult VLT_GetInputSelectorStatusDevice(uint32_t pid, VLTDeviceInterfaceRef device,
                                                      uint32_t channel, uint32_t *position) {
  // A null device is refused here, so this call never falls back to controller 0 the way
  // deviceRead would.
  if (!validRouting(pid, channel) || device == nullptr || position == nullptr) return kInvalid;
  SelectorAnswer answer{};
  return runCallFrame(
      {.deviceStep = deviceRead(
           {.device = device,
            .exclusive = ExclusiveAccess::EndsCall,
            .read = [&](VLTDeviceInterfaceRef d) { return GetInputSelectorInfo(d, answer.data()); },
            .accept =
                [&] {
                  // Runs only after a good read, when the device is already closed; it uses the
                  // bytes the read left in answer.
                  const uint32_t value = answer[mixerChannelOf(channel)];
                  // Positions outside 0-9 and 17-24 give 102 and leave *position unwritten.
                  if (!isValidSelectorPosition(value)) return kInvalid;
                  *position = value;
                  return kSuccess;
                }})});
}

VLT_EXPORT VLTResult VLT_GetMixerSeratoActiveStatus(uint32_t pid, uint32_t *active) {
  if (pid != kProductIdentifier || active == nullptr) return kInvalid;
  // Byte 0 must be 0 or 1. Anything else, including the 0xFF preset, ends the call with 102.
  return runCallFrame({.deviceStep = broadcastRead(
                           [](VLTDeviceInterfaceRef device) -> std::optional<uint32_t> {
                             SeratoAnswer answer;
                             if (readSerato(device, answer) != VLT_IO_SUCCESS || answer[0] > 1)
                               return std::nullopt;
                             return answer[0];
                           },
                           active)});
}

VLT_EXPORT VLTResult VLT_GetSeratoActiveStatusDevice(uint32_t pid, VLTDeviceInterfaceRef device,
                                                     uint32_t *active) {
  if (pid != kProductIdentifier || device == nullptr || active == nullptr) return kInvalid;
  SeratoAnswer answer{};
  return runCallFrame({.deviceStep = deviceRead(
                           {.device = device,
                            .exclusive = ExclusiveAccess::EndsCall,
                            .read = [&](VLTDeviceInterfaceRef d) { return readSerato(d, answer); },
                            .accept =
                                [&] {
                                  // Same range as the broadcast form: 0 or 1, else 102.
                                  if (answer[0] > 1) return kInvalid;
                                  *active = answer[0];
                                  return kSuccess;
                                }})});
}

// ---- MIDI: not supported by this model -----------------------------------

VLT_EXPORT VLTResult VLT_GetNumOfMidiChannelIndex(uint32_t, uint32_t *) {
  // Each MIDI function below gives 102 for any arguments and writes no output.
  return kInvalid;
}
VLT_EXPORT VLTResult VLT_GetMidiChannelText(uint32_t, uint32_t, uint32_t, const char **) {
  return kInvalid;
}
VLT_EXPORT VLTResult VLT_SetMidiChannelIndex(uint32_t, uint32_t) {
  return kInvalid;
}
VLT_EXPORT VLTResult VLT_GetCurrentMidiChannelIndex(uint32_t, uint32_t *) {
  return kInvalid;
}
VLT_EXPORT VLTResult VLT_SetCurrentMidiChannelIndex(uint32_t) {
  return kInvalid;
}
VLT_EXPORT VLTResult VLT_GetNumOfMidiKeyModeIndex(uint32_t, uint32_t *) {
  return kInvalid;
}
VLT_EXPORT VLTResult VLT_GetMidiKeyModeText(uint32_t, uint32_t, uint32_t, const char **) {
  return kInvalid;
}
VLT_EXPORT VLTResult VLT_SetMidiKeyModeIndex(uint32_t, uint32_t) {
  return kInvalid;
}
VLT_EXPORT VLTResult VLT_GetCurrentMidiKeyModeIndex(uint32_t, uint32_t *) {
  return kInvalid;
}
VLT_EXPORT VLTResult VLT_SetCurrentMidiKeyModeIndex(uint32_t) {
  return kInvalid;
}

}  // extern "C"
