#include "platform/admin_runner.h"

#include <cerrno>
#include <csignal>

#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_io.h"

extern char **environ;

namespace luma::platform {

namespace {

// pkexec's own exit codes: the authentication dialog was dismissed (126),
// or the caller is not authorised / could not authenticate (127).
constexpr int kPkexecDismissed = 126;
constexpr int kPkexecNotAuthorised = 127;

// Spawns argv with no blocked signals and default handlers and its standard
// output on `output`; -1 on failure.
pid_t spawnWaitable(const std::vector<std::string> &argv, int output) {
  std::vector<char *> args;
  for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, output, STDOUT_FILENO);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], &files, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  return failed != 0 ? -1 : pid;
}

AdminRunResult waitForResult(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return {AdminRunResult::Outcome::kDied, -1};
  }
  if (!WIFEXITED(status)) return {AdminRunResult::Outcome::kDied, -1};
  return {AdminRunResult::Outcome::kExited, WEXITSTATUS(status)};
}

}  // namespace

AdminRunResult PkexecRunner::run(const std::vector<std::string> &argv) {
  if (argv.empty() || argv[0].empty()) return {};
  std::vector<std::string> command = argv;
  if (elevate_) command.insert(command.begin(), "pkexec");
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  const pid_t pid = spawnWaitable(command, pipeEnds[1]);
  close(pipeEnds[1]);
  if (pid < 0) {
    close(pipeEnds[0]);
    return {};
  }
  // Read to the end before waiting, so that a long output cannot stall the
  // program on a full pipe.
  std::string output = readToEnd(pipeEnds[0]).value_or("");
  close(pipeEnds[0]);
  AdminRunResult result = waitForResult(pid);
  result.output = std::move(output);
  const bool refused =
      elevate_ && result.outcome == AdminRunResult::Outcome::kExited &&
      (result.exitCode == kPkexecDismissed || result.exitCode == kPkexecNotAuthorised);
  if (refused) result.outcome = AdminRunResult::Outcome::kRefused;
  return result;
}

bool runningAsAdministrator() {
  return geteuid() == 0;
}

}  // namespace luma::platform
