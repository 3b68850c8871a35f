// What a program of the package knows about itself: its own bundle (found
// from the running executable), its Info.plist values, and the installed
// paths it forms from the Device Name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/plist.h"

namespace luma::common {

// The bundle path of an executable inside X.app/Contents/MacOS/: the path
// cut at its third '/' counted from the end. Empty when the path has fewer
// than three '/'.
std::optional<std::string> bundlePathOfExecutable(const std::string &executable);

// Starts the executable of an application bundle detached and waits only
// for the start. False with `error` set when the bundle or its executable
// is missing or cannot be started.
bool openApplicationBundle(const std::string &bundlePath, std::string *error);

struct ProgramInfo {
  std::string deviceName;  // "Device Name"
  int32_t productId = 0;   // "ProductID": the USB product ID to match
};

// Info.plist of the bundle that holds the running executable; the model's
// own values where the bundle or a key is missing.
ProgramInfo readOwnInfo();
// That Info.plist whole; empty when the program does not run from a bundle.
platform::PlistDict ownBundleInfo();
// The running program's bundle Resources folder; empty outside a bundle.
std::string ownResourcesFolder();

// $HOME/Library/Preferences/com.veltronic.<device>autosetup.plist
std::string settingsFilePath(const std::string &deviceName);
// <root>/Applications/Veltran/<device>/<device> Setup.app
std::string setupUtilityBundlePath(const std::string &deviceName);
// The auto-setup tool's bundle inside the setup utility's resources.
std::string autoSetupBundlePath(const std::string &deviceName);

}  // namespace luma::common
