// The per-user settings file
// $HOME/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist: a
// property-list dictionary shared by the library and the package's
// programs. The library only adds or replaces keys, never removes one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/plist.h"

namespace luma::framework {

// Home-relative path format; %s is the model name.
inline constexpr const char *kSettingsPathFormat =
    "/Library/Preferences/com.veltronic.%sautosetup.plist";

// Absolute path of the settings file, formed from the home folder.
std::string settingsFilePath();
// The lock file beside it (the settings path with ".lock" appended).
std::string settingsLockPath();

// The whole file as a dictionary; missing or broken reads as empty.
platform::PlistDict readSettings();

// Reads the file as readSettings does and hands the dictionary to `use`
// (a getter's look-up) without copying it; `use`'s result.
uint32_t useSettings(const std::function<uint32_t(const platform::PlistDict &)> &use);

// Writes the whole dictionary atomically (mode 0600), creating the
// Preferences folder when it is missing. False on failure.
bool writeSettings(const platform::PlistDict &settings);

// Whether the settings file is over the reader's size cap: it would read
// as empty, so it must not be rewritten.
bool settingsFileTooLarge();

using StoredValue = std::pair<std::string, int64_t>;

// The setters' file step: reads the file once, then for each value in
// order puts it and rewrites the whole file, unless the file already holds
// exactly those bytes. A file that reads as no dictionary is kept aside
// before it is replaced. Failures are not reported.
void storeSettings(const std::vector<StoredValue> &values);

}  // namespace luma::framework
