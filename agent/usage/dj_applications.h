// The DJ applications that usage reports name, and how a running process is
// recognised as one of them.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/running_processes.h"

namespace luma::agent::usage {

inline constexpr size_t kDjApplicationCount = 7;

struct DjApplication {
  const char *contains;                // text the process must hold
  std::vector<const char *> excluded;  // texts it must not hold
  const char *code;                    // reported application code
};

// In report order; the index is the application's flag index.
const std::array<DjApplication, kDjApplicationCount> &djApplications();

// One flag per application of the table, true when it runs.
using AppExecStatus = std::array<bool, kDjApplicationCount>;

// Sets the flags of the applications that one of `processes` belongs to: its
// executable path or its command line holds the application's text and
// none of its excluded texts. Flags are never cleared here.
void markRunningApplications(const std::vector<platform::RunningProcess> &processes,
                             AppExecStatus &status);

// Where the running processes come from; tests give fixed lists.
using ProcessScanner = std::function<std::vector<platform::RunningProcess>()>;

bool anyRunning(const AppExecStatus &status);

}  // namespace luma::agent::usage
