// Surroundings of the settings library's family tests: a temporary HOME
// (the settings file and its lock live there), a package root holding the
// framework bundle's string tables, a private D-Bus session bus, and no
// controller unless a test plugs one into the emulator.
#pragma once

#include <string>
#include <utility>

#include "plist.h"
#include "temp_dirs.h"

namespace luma::test {

// HOME in a temporary folder.
class TempHome {
 public:
  TempHome();
  const std::string &home() const { return folder_.path(); }
  std::string settingsPath() const;
  // The settings file as it is now (empty when missing or broken).
  platform::PlistDict settings() const;
  // Replaces the settings file by `dict`.
  void writeSettings(const platform::PlistDict &dict) const;

 private:
  TempDir folder_;
  ScopedEnv env_;
};

// LUMA_K90_ROOT in a temporary folder whose framework bundle carries the
// library's Resources/<lang>.lproj folders from the source tree.
class TempPackageRoot {
 public:
  TempPackageRoot();
  const std::string &root() const { return folder_.path(); }

 private:
  TempDir folder_;
  ScopedEnv env_;
};

// A dbus-daemon of its own, named by DBUS_SESSION_BUS_ADDRESS while this
// object lives; stopped at the end.
class PrivateSessionBus {
 public:
  PrivateSessionBus();
  ~PrivateSessionBus();
  bool running() const { return started_.second > 0; }

 private:
  TempDir folder_;
  std::pair<std::string, int> started_;  // address and daemon pid
  ScopedEnv env_;
};

// The library sees no USB device at all while this object lives.
class NoControllers {
 public:
  NoControllers();
  ~NoControllers();
};

}  // namespace luma::test
