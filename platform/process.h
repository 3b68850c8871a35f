// Child processes: run a program and read its output, or start one detached.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace luma::platform {

struct ProcessOutput {
  int exitStatus = -1;  // exit code, or -1 when it did not exit normally
  std::string standardOutput;
};

// Runs argv[0] (a path, or a name looked up on PATH) with posix_spawn,
// reads its standard output to the end and waits for it. A program that
// cannot be started gives an empty result.
std::optional<ProcessOutput> runAndCapture(const std::vector<std::string> &argv);

// Starts argv[0] detached from this process (own session, standard streams
// on /dev/null) and waits only for the spawn. Empty when it cannot start.
std::optional<pid_t> spawnDetached(const std::vector<std::string> &argv);

}  // namespace luma::platform
