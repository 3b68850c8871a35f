#include "tests/uninstaller/test_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

extern char **environ;

namespace luma::uninstaller::testing {

namespace fs = std::filesystem;

// For root, folder permissions do not stop deletion, so only the immutable flag is tried; if it
// fails, how_ stays kNot and locked() answers false.
UndeletableFile::UndeletableFile(std::string path) : path_(std::move(path)) {
  if (geteuid() == 0) {
    if (setImmutable(true)) how_ = How::kImmutable;
    return;
  }
  const std::string folder = fs::path(path_).parent_path().string();
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return;
  // All 07777 bits are kept, setuid, setgid and sticky included, so the destructor restores
  // exactly them; a 0755 folder becomes 0555.
  folderMode_ = info.st_mode & 07777;
  if (chmod(folder.c_str(), folderMode_ & ~0222u) == 0) how_ = How::kReadOnlyFolder;
}

// Each branch undoes only the lock that the constructor managed to take.
UndeletableFile::~UndeletableFile() {
  if (how_ == How::kImmutable) setImmutable(false);
  if (how_ == How::kReadOnlyFolder) {
    chmod(fs::path(path_).parent_path().c_str(), folderMode_);
  }
}

// Reads the inode flags and flips only FS_IMMUTABLE_FL, leaving the others as they were; answers
// true only when both ioctls succeed.
bool UndeletableFile::setImmutable(bool on) const {
  const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

TempFolder::TempFolder() {
  // mkdtemp rewrites the trailing XXXXXX in place, hence data(); on failure path_ stays empty,
  // which the fixture asserts against and the destructor skips.
  std::string pattern = (fs::temp_directory_path() / "luma-uninstaller-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  // The error_code overload keeps a failed cleanup from throwing out of a destructor.
  fs::remove_all(path_, ignored);
}

ScopedEnvironment::ScopedEnvironment(const char *name, const char *value) : name_(name) {
  // The old value is copied now, because setenv may invalidate the pointer getenv returned.
  if (const char *old = std::getenv(name)) {
    hadValue_ = true;
    oldValue_ = old;
  }
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnvironment::~ScopedEnvironment() {
  // A variable that was absent before is unset again, not left set to an empty string.
  if (hadValue_) {
    setenv(name_.c_str(), oldValue_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

namespace {

bool waitFor(const std::string &path, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The existence check comes before the deadline check, so a file already present is found even
  // with a zero timeout; polling is every 20 ms.
  while (!fs::exists(path)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// Running and not yet a zombie: a forked daemon's zombie is reaped by
// whoever adopted it, maybe late.
bool running(pid_t pid) {
  // The state letter follows the last ") " because the command name in parentheses may itself
  // contain ") "; a vanished process gives an empty read and so false.
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto end = stat.rfind(") ");
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  // SIGTERM, then up to 150 polls 20 ms apart (about 3 s) before SIGKILL; waitpid reaps an own
  // child, while a forked daemon is not one, so running() watches /proc instead.
  for (int i = 0; i < 150; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    if (!running(pid)) {
      waitpid(pid, nullptr, WNOHANG);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, WNOHANG);
}

}  // namespace

PrivateSystemBus::PrivateSystemBus(const std::string &folder, Logind logind) {
  const std::string socket = folder + "/system_bus_socket";
  std::ifstream in(LUMA_SYSTEM_BUS_CONFIG);
  std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The template must contain "@SOCKET@"; the 8 replaced characters are exactly that marker.
  config.replace(config.find("@SOCKET@"), 8, socket);
  const std::string configFile = folder + "/system-bus.conf";
  writeFile(configFile, config);
  const std::string command = "dbus-daemon --config-file=" + configFile +
                              " --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null";
  FILE *out = popen(command.c_str(), "r");
  if (out == nullptr) return;
  char address[512] = {};
  int pid = -1;
  // --print-address and --print-pid both write to stdout, address line first, then pid, the order
  // read here; at most 511 address characters are taken.
  if (fgets(address, sizeof address, out) != nullptr && fscanf(out, "%d", &pid) == 1) {
    address_ = address;
    while (!address_.empty() && address_.back() == '\n') address_.pop_back();
    daemon_ = pid;
  }
  pclose(out);
  // Any failure so far leaves daemon_ at -1 and ready_ false.
  if (daemon_ <= 0) return;
  if (logind == Logind::kNone) {
    ready_ = true;
    return;
  }
  record_ = folder + "/reboot-calls";
  // busVariable must stay alive until posix_spawn, because env holds its pointer.
  const std::string busVariable = "DBUS_SYSTEM_BUS_ADDRESS=" + address_;
  std::vector<std::string> argv = {LUMA_FAKE_LOGIND, record_};
  if (logind == Logind::kDenying) argv.push_back("deny");
  std::vector<char *> args;
  // args points into argv's strings, so argv must be non-const and outlive the spawn.
  for (std::string &a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<char *> env;
  for (char **e = environ; *e != nullptr; ++e) {
    if (std::string(*e).rfind("DBUS_SYSTEM_BUS_ADDRESS=", 0) != 0) env.push_back(*e);
  }
  env.push_back(const_cast<char *>(busVariable.c_str()));
  env.push_back(nullptr);
  if (posix_spawn(&logind_, args[0], nullptr, nullptr, args.data(), env.data()) != 0) {
    logind_ = -1;
    return;
  }
  ready_ = waitFor(record_ + ".ready", std::chrono::seconds(10));
}

PrivateSystemBus::~PrivateSystemBus() {
  stop(logind_);
  stop(daemon_);
}

std::vector<std::string> PrivateSystemBus::rebootCalls() const {
  std::vector<std::string> lines;
  std::ifstream in(record_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void writeFile(const std::string &path, const std::string &text, unsigned mode) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::trunc) << text;
  fs::permissions(path, static_cast<fs::perms>(mode));
}

std::set<std::string> treeOf(const std::string &folder) {
  std::set<std::string> entries;
  std::error_code error;
  // An iteration error ends the walk quietly, giving a partial or empty set.
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // Lexically: fs::relative follows a link, and a command link whose
    // target exists (the package installed at its prefix) would name it.
    const std::string relative = it->path().lexically_relative(folder).string();
    // is_directory follows links, so the symlink test keeps a link to a folder from getting the
    // "/" mark.
    entries.insert(it->is_directory() && !it->is_symlink() ? relative + "/" : relative);
  }
  return entries;
}

}  // namespace luma::uninstaller::testing
