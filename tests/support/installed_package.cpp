/*
 * Sets up the surroundings for end-to-end tests. The package is installed by running cmake install
 * scripts into a folder, and a dbus-daemon is started through popen, reading back its address and
 * pid. Programs are started with posix_spawnp and an explicit environment, prefixed with unshare
 * when running as root. ChildProgram polls waitpid with WNOHANG through waitUntil. Terminal drains
 * a non-blocking pseudo-terminal master into a text that grows on each call.
 */
#include "tests/support/installed_package.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Declared here because environmentWith walks the whole current environment through it.
extern char **environ;

namespace luma::test {

namespace {

// Programs run under these words when the tests run as root.
const std::vector<std::string> kAsUser = {"unshare", "--user", "--map-user=1000",
                                          "--map-group=1000"};

// `quiet`: standard output goes to /dev/null; `errors`, when given, is
// where standard error goes.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
            bool quiet = false, const std::string &errors = {}) {
  // The argv and environment arrays point into the caller's strings, which must outlive the
  // posix_spawnp call; both arrays need their closing null.
  std::vector<char *> args;
  for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char *> env;
  for (const std::string &e : environment) env.push_back(const_cast<char *>(e.c_str()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (quiet) posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (!errors.empty())
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_RDWR | O_NOCTTY, 0);
  pid_t pid = -1;
  // posix_spawnp searches PATH for args[0] and returns an error number instead of setting errno;
  // any failure becomes pid -1.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed != 0 ? -1 : pid;
}

int runToEnd(const std::vector<std::string> &argv) {
  // Runs with the current environment and standard output discarded. The result is -1 when the
  // spawn or the wait fails or the program dies by a signal.
  const pid_t pid = spawn(argv, environmentWith({}), true);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> asUser(std::vector<std::string> argv) {
  // The unshare prefix is added only for root; other users run argv as it is.
  if (getuid() != 0) return argv;
  argv.insert(argv.begin(), kAsUser.begin(), kAsUser.end());
  return argv;
}

}  // namespace

std::string installPackageRoot(const std::string &folder) {
  // The three install scripts run in this order, and the first failing one makes the result empty.
  for (const char *area : {"Framework", "agent", "autosetup"}) {
    const std::string script = std::string(LUMA_BINARY_DIR) + "/" + area + "/cmake_install.cmake";
    if (runToEnd({"cmake", "-DCMAKE_INSTALL_PREFIX=" + folder, "-P", script}) != 0) {
      return {};
    }
  }
  return folder;
}

PrivateSessionBus::PrivateSessionBus(const std::string &folder, bool asProgramsUser) {
  // The daemon runs as the same user as the programs: it checks that a
  // client's claimed uid is the one the kernel reports.
  std::string asUserPrefix;
  // The prefix applies only when it was asked for and this process is root.
  if (asProgramsUser && getuid() == 0) {
    for (const std::string &word : kAsUser) asUserPrefix += word + " ";
  }
  const std::string command =
      asUserPrefix +
      "dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 "
      "--address=unix:tmpdir=" +
      folder + " 2>/dev/null";
  FILE *out = popen(command.c_str(), "r");
  if (out == nullptr) return;
  char address[512] = {};
  int pid = -1;
  // With both print options on file descriptor 1, the daemon writes the address line and then the
  // pid. Unless both are read, address_ stays empty and pid_ stays -1, so running() is false and
  // the destructor sends nothing.
  if (fgets(address, sizeof address, out) != nullptr && fscanf(out, "%d", &pid) == 1) {
    address_ = address;
    while (!address_.empty() && address_.back() == '\n') address_.pop_back();
    pid_ = pid;
  }
  pclose(out);
}

PrivateSessionBus::~PrivateSessionBus() {
  // Only SIGTERM is sent; the destructor does not wait for the daemon.
  if (pid_ > 0) kill(pid_, SIGTERM);
}

ScopedSessionBus::ScopedSessionBus()
    : bus_(folder_.path(), false), env_("DBUS_SESSION_BUS_ADDRESS", bus_.address()) {}

bool canRunAsUser() {
  // As root, the check runs `true` under the unshare prefix and needs exit status 0.
  return getuid() != 0 || runToEnd(asUser({"true"})) == 0;
}

ChildProgram::ChildProgram(const std::vector<std::string> &argv,
                           const std::vector<std::string> &environment, User user,
                           const std::string &errors)
    : pid_(spawn(user == kAsOrdinaryUser ? asUser(argv) : argv, environment, false, errors)) {}

ChildProgram::~ChildProgram() {
  if (pid_ <= 0 || ended_) return;
  kill(pid_, SIGTERM);
  // Waits up to 3 seconds after SIGTERM, then kills with SIGKILL and blocks until the child is
  // reaped.
  if (waitForExit(std::chrono::seconds(3)) < 0 && !ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

int ChildProgram::waitForExit(std::chrono::milliseconds timeout) {
  int status = 0;
  const bool ended =
      waitUntil([&] { return ended_ || waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
  if (!ended) return -1;
  ended_ = true;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> environmentWith(const std::vector<std::string> &overrides) {
  std::vector<std::string> environment;
  for (char **entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // The name keeps its '=': "HOME=/root" gives "HOME=", so an override "HOME=/tmp/x" drops the
    // inherited entry, and "HOMEDIR=" is not matched.
    const std::string name = text.substr(0, text.find('=') + 1);
    bool replaced = false;
    for (const std::string &o : overrides) replaced |= o.compare(0, name.size(), name) == 0;
    if (!replaced) environment.push_back(text);
  }
  // The overrides come last, in the order given.
  environment.insert(environment.end(), overrides.begin(), overrides.end());
  return environment;
}

Terminal::Terminal() {
  // O_NONBLOCK lets text() stop reading when nothing is pending instead of blocking.
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  if (const char *name = ptsname(master_)) path_ = name;
}

Terminal::~Terminal() {
  if (master_ >= 0) close(master_);
}

const std::string &Terminal::text() {
  char buffer[4096];
  ssize_t n = 0;
  while (master_ >= 0 && (n = read(master_, buffer, sizeof buffer)) > 0) text_.append(buffer, n);
  return text_;
}

size_t Terminal::count(const std::string &line) {
  size_t found = 0;
  const std::string &all = text();
  // The next search starts one past the last match, so overlapping matches count: "aa" occurs
  // twice in "aaa".
  for (size_t at = all.find(line); at != std::string::npos; at = all.find(line, at + 1)) ++found;
  return found;
}

bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // done is checked before the deadline, so a condition that already holds returns true even with
  // a zero timeout.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace luma::test
