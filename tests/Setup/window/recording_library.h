// A recording stand-in for the settings library inside the test process:
// every bound export records its name and integer arguments, answers the
// result queued for it (100 otherwise) and writes the values a test set
// through its output pointers.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Framework/include/LUMA-K90Setup.h"

namespace luma::setup::testing {

struct RecordedCall {
  std::string name;
  std::vector<uint64_t> args;  // integers; a device handle as its address
};

struct RecordingLibrary {
  std::vector<RecordedCall> calls;
  std::map<std::string, std::deque<uint32_t>> answers;
  // Written through a call's integer outputs in order (GetDeviceInfoDevice
  // takes all four for its one array).
  std::map<std::string, std::vector<uint32_t>> outputs;
  std::map<std::string, const char *> texts;
  std::array<uint8_t, VLT_FX_STATUS_SIZE> statusRecord{};

  void answer(const std::string &name, std::initializer_list<uint32_t> results) {
    answers[name].insert(answers[name].end(), results);
  }
  std::vector<std::string> names() const;
  std::vector<RecordedCall> named(const std::string &name) const;
  // Names of the recorded calls from index `from` on.
  std::vector<std::string> namesFrom(size_t from) const;

  // Integer outputs worked out from the call's arguments before them
  // (used instead of `outputs` for that name).
  std::map<std::string, std::function<uint32_t(const std::vector<uint64_t> &args)>> outputFrom;
};

// The one stand-in, installed as the bound library (cleared first).
RecordingLibrary &installRecordingLibrary();
// Unbinds everything, as when the library is missing.
void installNoLibrary();

}  // namespace luma::setup::testing
