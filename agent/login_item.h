// The agent's first start: it records "loginitem" in a new settings file and
// installs itself as an XDG autostart entry of the user's session.
#pragma once

#include <string>

namespace luma::agent {

inline constexpr const char *kAgentDisplayName = "LUMA-K90 AutoLauncher";
inline constexpr const char *kAutostartId = "com.veltronic.LUMA-K90.AutoLauncher";

// Whether the settings file is missing or not a dictionary: then this is
// the first start.
bool isFirstStart(const std::string &settingsFile);

// Writes the settings file holding only "loginitem" = 1 and installs the
// autostart entry for the bundle that `argv0` (the agent's executable inside
// its bundle) belongs to. What cannot be done is logged.
void installLoginItem(const std::string &settingsFile, const std::string &argv0);

}  // namespace luma::agent
