// The DJ applications that usage reports name, and how a running process is
// recognised as one of them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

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

// Sets the flags of the applications that one of `processes` belongs to
// (each entry describes one process: its executable path and command line).
// Flags are never cleared here.
void markRunningApplications(const std::vector<std::string> &processes,
                             AppExecStatus &status);

bool anyRunning(const AppExecStatus &status);

}  // namespace luma::agent::usage
