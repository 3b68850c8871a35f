// Child processes on posix_spawn: run and capture standard output, or
// start a program detached in its own session.
#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_io.h"

extern char **environ;

namespace luma::platform {

namespace {

// The argument vector, file actions and attributes of one spawn. The child
// starts with no blocked signals and default handlers, whatever the caller's
// event loop has blocked or ignored.
class SpawnRequest {
 public:
  explicit SpawnRequest(const std::vector<std::string> &argv, short flags = 0) {
    for (const std::string &arg : argv) {
      argv_.push_back(const_cast<char *>(arg.c_str()));
    }
    argv_.push_back(nullptr);
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attr_);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setsigdefault(&attr_, &all);
    posix_spawnattr_setflags(
        &attr_, static_cast<short>(flags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
  }
  ~SpawnRequest() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attr_);
  }
  SpawnRequest(const SpawnRequest &) = delete;
  SpawnRequest &operator=(const SpawnRequest &) = delete;

  posix_spawn_file_actions_t *actions() { return &actions_; }

  // Starts the program: a path as it is, a bare name looked up on PATH.
  // Returns 0 or the error number.
  int spawn(pid_t *pid) const {
    const char *program = argv_[0];
    return std::strchr(program, '/') != nullptr
               ? posix_spawn(pid, program, &actions_, &attr_, argv_.data(), environ)
               : posix_spawnp(pid, program, &actions_, &attr_, argv_.data(), environ);
  }

 private:
  std::vector<char *> argv_;
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attr_;
};

// Waits for `pid` to end. Its exit code, or -1 when it did not exit.
int waitForExit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs in the forked intermediate: only async-signal-safe work from here on,
// everything the spawn needs was prepared before the fork. Sends the
// program's pid (or nothing) through `report` and exits.
[[noreturn]] void spawnAndReport(const SpawnRequest &request, int report) {
  pid_t pid = 0;
  if (request.spawn(&pid) != 0) _exit(1);
  writeAll(report, &pid, sizeof pid);
  _exit(0);
}

}  // namespace

std::optional<ProcessOutput> runAndCapture(const std::vector<std::string> &argv) {
  if (argv.empty() || argv[0].empty()) return std::nullopt;
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;
  SpawnRequest request(argv);
  posix_spawn_file_actions_adddup2(request.actions(), pipeFds[1], STDOUT_FILENO);
  pid_t pid = 0;
  const int spawnError = request.spawn(&pid);
  close(pipeFds[1]);
  if (spawnError != 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  ProcessOutput output;
  output.standardOutput = readToEnd(pipeFds[0]).value_or(std::string());
  close(pipeFds[0]);
  output.exitStatus = waitForExit(pid);
  return output;
}

// The program is started by a short-lived intermediate process that this
// function reaps at once, so the program is never this process's child and
// leaves no zombie behind when it ends.
std::optional<pid_t> spawnDetached(const std::vector<std::string> &argv) {
  if (argv.empty() || argv[0].empty()) return std::nullopt;
  SpawnRequest request(argv, POSIX_SPAWN_SETSID);
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(request.actions(), fd, "/dev/null",
                                     fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  }
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t intermediate = fork();
  if (intermediate == 0) {
    close(report[0]);
    spawnAndReport(request, report[1]);
  }
  close(report[1]);
  pid_t pid = 0;
  const std::optional<std::string> reported =
      intermediate > 0 ? readToEnd(report[0]) : std::nullopt;
  close(report[0]);
  if (intermediate < 0) return std::nullopt;
  const bool started = waitForExit(intermediate) == 0 && reported && reported->size() == sizeof pid;
  if (!started) return std::nullopt;
  std::memcpy(&pid, reported->data(), sizeof pid);
  return pid;
}

}  // namespace luma::platform
