// Surroundings of the settings library's family tests: a temporary HOME
// (the settings file and its lock live there), a package root holding the
// framework bundle's string tables, a private D-Bus session bus, and no
// controller unless a test plugs one into the emulator.
#pragma once

#include <string>
#include <utility>

#include "platform/plist.h"
#include "tests/support/installed_package.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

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
  TempFolder folder_;
  ScopedEnv env_;
};

// LUMA_K90_ROOT in a temporary folder whose framework bundle carries the
// library's Resources/<lang>.lproj folders from the source tree.
class TempPackageRoot {
 public:
  TempPackageRoot();
  const std::string &root() const { return folder_.path(); }

 private:
  TempFolder folder_;
  ScopedEnv env_;
};

// The library sees no USB device at all while this object lives.
class NoControllers {
 public:
  NoControllers();
  ~NoControllers();
};

}  // namespace luma::test
