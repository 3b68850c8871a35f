// End-to-end surroundings of the installed programs: a package root with
// the settings library, the agent and the auto-setup tool installed into it,
// a private D-Bus session bus, a temporary HOME, and child processes started
// in them. When the tests run as root, the programs run as an ordinary user
// (a user namespace maps uid 1000 to root), because the auto-setup tool
// refuses to act for root.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace luma::test {

// Installs the library, the agent and the auto-setup tool from the build
// tree into a fresh package root. Empty on failure.
std::string installPackageRoot(const std::string &folder);

// dbus-daemon --session of its own, stopped by the destructor. Its clients
// must run as the same user: the programs' (asProgramsUser) or this process's.
class PrivateSessionBus {
 public:
  explicit PrivateSessionBus(const std::string &folder, bool asProgramsUser = true);
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus &) = delete;
  PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;
  const std::string &address() const { return address_; }

 private:
  std::string address_;
  pid_t pid_ = -1;
};

// A private session bus for this process's own use, named by
// DBUS_SESSION_BUS_ADDRESS while the object lives.
class ScopedSessionBus {
 public:
  ScopedSessionBus();
  bool running() const { return !bus_.address().empty(); }

 private:
  TempFolder folder_;
  PrivateSessionBus bus_;
  ScopedEnv env_;
};

// Whether programs can be run as an ordinary user here (always when not
// root; as root, when user namespaces work).
bool canRunAsUser();

// A program of the package running in the test's surroundings; stopped
// (SIGTERM, then SIGKILL) by the destructor unless it has ended.
class ChildProgram {
 public:
  enum User { kAsOrdinaryUser, kAsRunningUser };
  // `errors`: a file (a terminal) for standard error, when not empty.
  ChildProgram(const std::vector<std::string> &argv, const std::vector<std::string> &environment,
               User user = kAsOrdinaryUser, const std::string &errors = {});
  ~ChildProgram();
  ChildProgram(const ChildProgram &) = delete;
  ChildProgram &operator=(const ChildProgram &) = delete;
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Exit status once ended within `timeout`; -1 otherwise.
  int waitForExit(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

// A pseudo-terminal to give a program as standard error: the package's
// programs write their log lines to a terminal as well.
class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal &) = delete;
  Terminal &operator=(const Terminal &) = delete;
  const std::string &path() const { return path_; }  // empty on failure
  // Everything written so far.
  const std::string &text();
  // How often `line` occurs in it.
  size_t count(const std::string &line);

 private:
  int master_ = -1;
  std::string path_;
  std::string text_;
};

// This process's environment with the given NAME=value entries replacing
// or adding to it.
std::vector<std::string> environmentWith(const std::vector<std::string> &overrides);

// Polls `done` every 20 ms until it holds or `timeout` passed.
bool waitUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout);

}  // namespace luma::test
