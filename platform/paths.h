// Where things live: the user's Library folder and the package root.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace luma::platform {

// Environment variable that names another package root at run time.
inline constexpr const char *kPackageRootVariable = "LUMA_K90_ROOT";

// $HOME, or the password database entry when HOME is unset.
std::string homeDirectory();
// $HOME/Library
std::string userLibraryDirectory();
// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
std::string userConfigDirectory();
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
std::string userDataDirectory();
// $LUMA_K90_ROOT when set and not empty, else the install prefix.
std::string packageRoot();
// An absolute path of the installed layout ("/Library/Frameworks/...")
// placed under the package root.
std::string underPackageRoot(std::string_view absolutePath);

// `path` when it exists, else the entry of its folder whose name differs
// only in case (bundles from the other system spell "Info.plist" and
// "info.plist" interchangeably); empty when neither exists.
std::optional<std::string> findIgnoringCase(const std::string &path);

}  // namespace luma::platform
