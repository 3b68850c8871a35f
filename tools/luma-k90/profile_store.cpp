/*
 * Stores named profiles as JSON files in one folder of the user's data directory. Each name is
 * checked by profileNameProblem before it can become a file name. Writes go through a ".new" file
 * that is renamed over the target. Renames go through a hard link, so they never replace an
 * existing profile.
 */
#include "tools/luma-k90/profile_store.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace luma::cli {
namespace {

constexpr const char *kExtension = ".json";
constexpr size_t kMaxNameLength = 64;
// 1 MiB, passed to readWholeFile as its size limit.
constexpr off_t kMaxProfileSize = 1 << 20;

}  // namespace

std::string profilesFolder() {
  return platform::userDataDirectory() + "/luma-k90/profiles";
}

std::string profileNameProblem(const std::string &name) {
  if (name.empty()) return "a profile name cannot be empty";
  if (name.size() > kMaxNameLength)
    return "a profile name has at most " + std::to_string(kMaxNameLength) + " characters";
  // Rejects names such as "../x" and ".hidden", and "a/b", so a name can never leave the profiles
  // folder.
  if (name.front() == '.' || name.find('/') != std::string::npos)
    return "a profile name cannot start with '.' or hold '/'";
  // Only bytes 0 to 31 count as control characters; where char is signed, UTF-8 bytes are negative
  // and pass.
  if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 0 && c < ' '; }))
    return "a profile name cannot hold control characters";
  return {};
}

std::string profilePath(const std::string &name) {
  return profilesFolder() + "/" + name + kExtension;
}

std::vector<std::string> profileNames() {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code overloads make a missing or unreadable folder give an empty list instead of
  // throwing.
  for (const auto &entry : std::filesystem::directory_iterator(profilesFolder(), error)) {
    const std::filesystem::path &path = entry.path();
    if (path.extension() != kExtension || !entry.is_regular_file(error)) continue;
    const std::string name = path.stem().string();
    // Files whose stem would fail the name check, such as ".x.json", are not listed.
    if (profileNameProblem(name).empty()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> readProfile(const std::string &name) {
  return platform::readWholeFile(profilePath(name), kMaxProfileSize);
}

bool writeProfile(const std::string &name, const std::string &text) {
  if (!platform::makeFolders(profilesFolder())) return false;
  const std::string path = profilePath(name);
  const std::string temporary = path + ".new";
  std::ofstream out(temporary, std::ios::trunc);
  out << text;
  out.close();
  // rename replaces any existing profile in one step; on any failure the temporary file is removed
  // so no ".new" file is left behind.
  if (!out || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool deleteProfile(const std::string &name) {
  return ::unlink(profilePath(name).c_str()) == 0;
}

bool renameProfile(const std::string &from, const std::string &to) {
  // link() refuses an existing target, so a profile is never replaced.
  if (::link(profilePath(from).c_str(), profilePath(to).c_str()) != 0) return false;
  // If this unlink fails, the profile stays under both names and false is returned.
  return ::unlink(profilePath(from).c_str()) == 0;
}

}  // namespace luma::cli
