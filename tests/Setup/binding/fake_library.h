// A recording stand-in for the settings library, built as a real shared
// library and installed as the framework bundle's executable. It exports
// the names the utility binds (some variants leave a few out) and a state
// object through which a test programs answers, reads the recorded calls
// and posts change notifications.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "Framework/include/LUMA-K90Setup.h"

namespace luma::setup::testing {

struct FakeCall {
  std::string name;
  // Integer arguments in order; a device handle as its address (0 = null).
  std::vector<uint64_t> args;
  // Values the call wrote through its integer output pointers.
  std::vector<uint32_t> outputs;
};

struct FakeLibraryState {
  std::vector<FakeCall> calls;
  // Answers of the next calls by export name; 100 once they are used up.
  std::map<std::string, std::deque<uint32_t>> answers;
  // Written through integer outputs, counting up from here.
  uint32_t nextOutput = 1;

  VLTInputAudioChangedCallback inputAudioCallback = nullptr;
  void *inputAudioContext = nullptr;
  // By kind: "BoostLevel", "MidiChannel", "MidiKeyMode".
  std::map<std::string, std::pair<VLTLevelChangedCallback, void *>> levelCallbacks;

  // Notifications waiting for dispatch, and the descriptor that signals them.
  struct Notification {
    std::string kind;  // "InputAudio" or a level kind
    uint32_t first;
    uint32_t second;
  };
  std::deque<Notification> pending;
  int notifyRead = -1;
  int notifyWrite = -1;

  void answer(const std::string &name, std::initializer_list<uint32_t> results) {
    answers[name].insert(answers[name].end(), results);
  }
  std::vector<FakeCall> callsNamed(const std::string &name) const {
    std::vector<FakeCall> named;
    for (const FakeCall &call : calls)
      if (call.name == name) named.push_back(call);
    return named;
  }
  std::vector<std::string> callNames() const {
    std::vector<std::string> names;
    for (const FakeCall &call : calls) names.push_back(call.name);
    return names;
  }
  // Queues a notification and makes the descriptor readable.
  void post(const std::string &kind, uint32_t first, uint32_t second = 0) {
    pending.push_back({kind, first, second});
    const char signal = 1;
    if (notifyWrite >= 0 && ::write(notifyWrite, &signal, 1) != 1) pending.pop_back();
  }
};

// Exported by the stand-in: its one state object.
using FakeStateAccess = FakeLibraryState *();
inline constexpr const char *kFakeStateAccessName = "luma_fake_library_state";

}  // namespace luma::setup::testing
