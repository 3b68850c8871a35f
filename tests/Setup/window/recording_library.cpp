/*
 * Routes every bound library export to a recorder writing into one static RecordingLibrary, so
 * tests can script answers and read back calls. installRecordingLibrary resets that object, stamps
 * each Recorder instantiation with its export name and binds its call. Each call passes its
 * parameters left to right through the take overloads: integers and handles are logged, and output
 * pointers are filled. finish then appends the record and pops the queued result. installNoLibrary
 * resets the object and binds a default LibraryFunctions.
 */
#include "tests/Setup/window/recording_library.h"

#include <cstring>
#include <type_traits>

#include "Setup/binding/init_binding.h"
#include "Setup/binding/library_functions.h"
#include "Setup/binding/wrappers.h"

namespace luma::setup::testing {

namespace {

// The recorders are plain function pointers with no captured state, so they all reach this one
// object. Reinstalling assigns over it, so references returned earlier stay valid.
RecordingLibrary &library() {
  static RecordingLibrary recording;
  return recording;
}

struct CallInProgress {
  RecordedCall call;
  size_t outputIndex = 0;
};

// outputFrom sees only the arguments taken so far, so it works when the output pointer follows the
// integers it depends on. outputIndex lives per call, so each call restarts at the first stored
// value. Past the end it gives 0.
uint32_t nextOutput(CallInProgress &progress) {
  const auto computed = library().outputFrom.find(progress.call.name);
  if (computed != library().outputFrom.end()) return computed->second(progress.call.args);
  const std::vector<uint32_t> &values = library().outputs[progress.call.name];
  return progress.outputIndex < values.size() ? values[progress.outputIndex++] : 0;
}

template <typename Integer>
requires std::is_integral_v<Integer>
void take(CallInProgress &progress, Integer value) {
  progress.call.args.push_back(static_cast<uint64_t>(value));
}
void take(CallInProgress &progress, VLTDeviceInterfaceRef device) {
  progress.call.args.push_back(reinterpret_cast<uintptr_t>(device));
}
void take(CallInProgress &progress, uint32_t *output) {
  if (output == nullptr) return;
  const bool deviceInfo = progress.call.name == "VLT_GetDeviceInfoDevice";
  // GetDeviceInfoDevice fills a four-value array and every other export fills one value.
  for (int i = 0; i < (deviceInfo ? 4 : 1); ++i) output[i] = nextOutput(progress);
}
void take(CallInProgress &progress, uint8_t *record) {
  if (record != nullptr)
    std::memcpy(record, library().statusRecord.data(), library().statusRecord.size());
  (void)progress;
}
void take(CallInProgress &progress, const char **text) {
  if (text != nullptr) *text = library().texts[progress.call.name];
}
// Any other pointer is neither written nor recorded, so args holds only integers and handle
// addresses.
template <typename Pointee>
void take(CallInProgress &, Pointee *) {}

// Results queued through answer() are used once each, in order, per name. After that the call
// reports success.
uint32_t finish(CallInProgress &progress) {
  library().calls.push_back(progress.call);
  std::deque<uint32_t> &queued = library().answers[progress.call.name];
  if (queued.empty()) return VLT_RESULT_SUCCESS;
  const uint32_t result = queued.front();
  queued.pop_front();
  return result;
}

template <auto Member, typename Function = detail::BoundType<Member>>
struct Recorder;
template <auto Member, typename Result, typename... Parameters>
struct Recorder<Member, Result (*)(Parameters...)> {
  static inline const char *name = "";
  static Result call(Parameters... parameters) {
    CallInProgress progress{{name, {}}};
    (take(progress, parameters), ...);
    if constexpr (std::is_same_v<Result, int>) {
      finish(progress);
      return -1;  // no notification descriptor
    } else {
      return finish(progress);
    }
  }
};

}  // namespace

std::vector<std::string> RecordingLibrary::names() const {
  return namesFrom(0);
}

// A `from` at or past the call count gives an empty list.
std::vector<std::string> RecordingLibrary::namesFrom(size_t from) const {
  std::vector<std::string> result;
  for (size_t i = from; i < calls.size(); ++i) result.push_back(calls[i].name);
  return result;
}

std::vector<RecordedCall> RecordingLibrary::named(const std::string &name) const {
  std::vector<RecordedCall> result;
  for (const RecordedCall &call : calls)
    if (call.name == name) result.push_back(call);
  return result;
}

RecordingLibrary &installRecordingLibrary() {
  library() = RecordingLibrary{};
  LibraryFunctions functions;
// Runs once per export in both lists, setting the name before binding the recorder's call.
#define LUMA_INSTALL_RECORDER(exportName, pointer)          \
  Recorder<&LibraryFunctions::pointer>::name = #exportName; \
  functions.pointer = &Recorder<&LibraryFunctions::pointer>::call;
  LUMA_SETUP_BOUND_EXPORTS(LUMA_INSTALL_RECORDER)
  LUMA_SETUP_NOTIFICATION_EXPORTS(LUMA_INSTALL_RECORDER)
#undef LUMA_INSTALL_RECORDER
  installBoundFunctions(functions);
  return library();
}

void installNoLibrary() {
  library() = RecordingLibrary{};
  installBoundFunctions({});
}

}  // namespace luma::setup::testing
