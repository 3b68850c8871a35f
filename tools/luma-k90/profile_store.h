// Where the profiles live: one settings document a profile, named
// <name>.json, in the user's data folder (luma-k90/profiles under
// $XDG_DATA_HOME, else ~/.local/share), so a profile can be copied to
// another machine as a file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace luma::cli {

std::string profilesFolder();
// Why `name` cannot name a profile ("", when it can): empty, too long, a
// path or a hidden file.
std::string profileNameProblem(const std::string &name);
std::string profilePath(const std::string &name);
// The profile names, sorted.
std::vector<std::string> profileNames();
std::optional<std::string> readProfile(const std::string &name);
// Writes the profile through a temporary file and a rename, so a profile is
// never half written. False when it could not be written.
bool writeProfile(const std::string &name, const std::string &text);
bool deleteProfile(const std::string &name);
// False when `to` exists already or the rename failed.
bool renameProfile(const std::string &from, const std::string &to);

}  // namespace luma::cli
