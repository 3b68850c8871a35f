// luma-k90-emulator: runs a command with emulated controllers on its USB bus
// and changes them while the command runs.
//
//   luma-k90-emulator run [--controllers N] -- <command> [args...]
//   luma-k90-emulator ctl [--socket PATH] <request> [args...]
//
// `run` plugs N controllers (default 1), starts the command with umockdev's
// preload and the test bed in its environment, and exits with the
// command's status. The command finds the control socket in
// LUMA_K90_EMULATOR_SOCKET, which `ctl` uses; see control_commands.h for
// the requests.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "emulator/daemon/control_commands.h"
#include "emulator/daemon/control_server.h"
#include "emulator/testbed/hid_peer_testbed.h"
#include "emulator/testbed/test_bed.h"

extern char **environ;

namespace {

using luma::emulator::addHidPeers;
using luma::emulator::ControlServer;
using luma::emulator::TestBed;

constexpr const char *kSocketVariable = "LUMA_K90_EMULATOR_SOCKET";
constexpr const char *kPreload = "libumockdev-preload.so.0";
// More controllers than a USB bus holds is a typing error.
constexpr long kMaxControllers = 127;
// Next to the program in the build tree, in lib/luma-k90-emulator when
// installed; see emulator/testbed/uevent_sockets_preload.cpp.
constexpr const char *kUeventSocketsPreload = "libluma-k90-uevent-sockets.so";

volatile sig_atomic_t gChild = 0;
volatile sig_atomic_t gPendingSignal = 0;  // came before the child existed

void forwardSignal(int sig) {
  if (gChild > 0)
    kill(gChild, sig);
  else
    gPendingSignal = sig;
}

int usage() {
  std::fprintf(stderr,
               "usage: luma-k90-emulator run [--controllers N] -- <command> [args...]\n"
               "       luma-k90-emulator ctl [--socket PATH] <request> [args...]\n");
  return 2;
}

std::string ueventSocketsPreload() {
  std::error_code error;
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  for (const std::filesystem::path &candidate :
       {folder / kUeventSocketsPreload,
        folder.parent_path() / "lib/luma-k90-emulator" / kUeventSocketsPreload}) {
    if (std::filesystem::exists(candidate, error)) return candidate.string();
  }
  return {};
}

bool preloads(const char *library) {
  const char *current = std::getenv("LD_PRELOAD");
  return current && std::strstr(current, library);
}

// umockdev's preload, and before it the one that gives every process its
// own device-event socket: without it a program would stop hearing plug
// events once a program it starts listens too. False when nothing was
// missing.
bool addPreload() {
  const char *current = std::getenv("LD_PRELOAD");
  std::string preload = current ? current : "";
  bool added = false;
  if (!preloads(kPreload)) {
    preload = kPreload + (preload.empty() ? "" : ":" + preload);
    added = true;
  }
  const std::string sockets = ueventSocketsPreload();
  if (sockets.empty()) {
    std::fprintf(stderr,
                 "luma-k90-emulator: %s not found: a program started by another may "
                 "miss plug events\n",
                 kUeventSocketsPreload);
  } else if (!preloads(kUeventSocketsPreload)) {
    preload = sockets + ":" + preload;
    added = true;
  }
  setenv("LD_PRELOAD", preload.c_str(), 1);
  return added;
}

// Starts the command and waits for it; its exit status, or 128 + signal.
int runChild(std::vector<char *> argv) {
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (int err = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) {
    std::fprintf(stderr, "luma-k90-emulator: cannot run %s: %s\n", argv[0], std::strerror(err));
    return 127;
  }
  gChild = pid;
  if (gPendingSignal) kill(pid, gPendingSignal);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  gChild = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The bed's uevents reach listeners only when sent from a process that sees
// the bed itself, so the daemon runs under the preload too.
void reexecUnderPreload(char **fullArgv) {
  if (!addPreload()) return;
  execv("/proc/self/exe", fullArgv);
  std::fprintf(stderr, "luma-k90-emulator: cannot restart under %s: %s\n", kPreload,
               std::strerror(errno));
}

int run(int argc, char **argv) {
  int controllers = 1;
  int i = 0;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--controllers") != 0 || i + 1 >= argc) return usage();
    char *end = nullptr;
    errno = 0;
    const long count = std::strtol(argv[++i], &end, 10);
    // Out of an int's range would wrap to another count.
    if (end == argv[i] || *end != '\0' || errno == ERANGE || count > kMaxControllers)
      return usage();
    controllers = static_cast<int>(count);
  }
  if (i + 1 >= argc || controllers < 0) return usage();

  TestBed bed;
  if (!bed.valid()) {
    std::fprintf(stderr, "luma-k90-emulator: %s\n", bed.error().c_str());
    return 1;
  }
  addHidPeers(bed);
  for (int n = 0; n < controllers; ++n)
    if (bed.plug() < 0) {
      std::fprintf(stderr, "luma-k90-emulator: cannot plug: %s\n", bed.error().c_str());
      return 1;
    }
  const std::string socketPath = bed.rootDir() + "/luma-k90-emulator.sock";
  ControlServer server(bed);
  if (!server.start(socketPath)) {
    std::fprintf(stderr, "luma-k90-emulator: cannot listen at %s\n", socketPath.c_str());
    return 1;
  }
  setenv(kSocketVariable, socketPath.c_str(), 1);
  struct sigaction forward {};
  forward.sa_handler = forwardSignal;
  sigaction(SIGINT, &forward, nullptr);
  sigaction(SIGTERM, &forward, nullptr);
  sigaction(SIGHUP, &forward, nullptr);

  int status = runChild(std::vector<char *>(argv + i + 1, argv + argc));
  server.stop();
  std::filesystem::remove(socketPath);
  return status;
}

int ctl(int argc, char **argv) {
  const char *env = std::getenv(kSocketVariable);
  std::string path = env ? env : "";
  int i = 0;
  if (i + 1 < argc && std::strcmp(argv[i], "--socket") == 0) {
    path = argv[i + 1];
    i += 2;
  }
  if (i >= argc) return usage();
  if (path.empty()) {
    std::fprintf(stderr, "luma-k90-emulator: %s is not set; run inside `luma-k90-emulator run`\n",
                 kSocketVariable);
    return 2;
  }
  std::string request;
  for (; i < argc; ++i) request += std::string(request.empty() ? "" : " ") + argv[i];
  std::string output;
  int result = luma::emulator::sendControlRequest(path, request, output);
  if (result == 2) {
    std::fprintf(stderr, "luma-k90-emulator: no emulator answers at %s\n", path.c_str());
    return 2;
  }
  std::fputs(output.c_str(), result == 0 ? stdout : stderr);
  return result;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  if (command == "run") {
    reexecUnderPreload(argv);
    return run(argc - 2, argv + 2);
  }
  if (command == "ctl") return ctl(argc - 2, argv + 2);
  return usage();
}
