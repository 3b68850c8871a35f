// Session login items as XDG autostart entries:
// $XDG_CONFIG_HOME/autostart/<id>.desktop (default ~/.config/autostart).
#pragma once

#include <string>

namespace luma::platform {

// The folder the desktop session starts entries from.
std::string autostartDirectory();

// Writes (or replaces) the entry `id`.desktop that starts `executable`
// under the display name `name`. False with `error` set on failure.
bool installAutostartEntry(const std::string &id, const std::string &name,
                           const std::string &executable, std::string *error);

// The Exec value that runs `executable` with no arguments, quoted and
// escaped as desktop entries require.
std::string desktopExecValue(const std::string &executable);

}  // namespace luma::platform
