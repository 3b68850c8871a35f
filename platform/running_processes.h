// The processes running on this machine, from /proc.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace luma::platform {

struct RunningProcess {
  pid_t pid = 0;
  // Resolved path of the executable; empty when it cannot be read (another
  // user's process).
  std::string executable;
  std::vector<std::string> commandLine;
};

std::vector<RunningProcess> runningProcesses();

// The executable of `process`: its resolved path, or else its first
// command-line word when that is an absolute path.
std::string executableOf(const RunningProcess &process);

}  // namespace luma::platform
