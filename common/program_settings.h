// The programs' own accesses to the settings file (without the library's
// lock): whole-file reads and atomic rewrites. The file stays private to
// its user (mode 0600): it holds another program's start flag.
#pragma once

#include <optional>
#include <string>

#include "platform/plist.h"

namespace luma::common {

// The file as a dictionary; empty when it is missing or not a dictionary.
std::optional<platform::PlistDict> readSettingsDictionary(const std::string &path);

// Rewrites the whole file atomically, creating its folder when missing.
// A file there that is not empty but no dictionary is kept aside first
// (platform::keepUnreadablePlist); false when it could not be.
bool writeSettings(const std::string &path, const platform::PlistDict &settings);

// Whether "launch" holds boolean true.
bool launchRequested(const std::string &path);

}  // namespace luma::common
