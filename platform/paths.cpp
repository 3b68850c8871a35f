// The user's home and Library folders and the package root.
#include "platform/paths.h"

#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"

#ifndef LUMA_DEFAULT_PACKAGE_ROOT
#error "LUMA_DEFAULT_PACKAGE_ROOT must name the install prefix"
#endif

namespace luma::platform {

namespace {

// Returns an empty string when the variable is unset, so a set-but-empty value and an unset one
// are treated alike.
std::string nonEmptyEnvironment(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string passwordDatabaseHome() {
  // sysconf answers -1 when it sets no limit, so the buffer then falls back to 16384 bytes.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd *found = nullptr;
  // A lookup error, no entry for this user, or an entry without a home folder all yield an empty
  // string.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr) {
    return {};
  }
  return found->pw_dir;
}

}  // namespace

std::string homeDirectory() {
  std::string home = nonEmptyEnvironment("HOME");
  return home.empty() ? passwordDatabaseHome() : home;
}

std::string userLibraryDirectory() {
  return homeDirectory() + "/Library";
}

std::string userConfigDirectory() {
  // Relative values are invalid by the base-directory rules and ignored.
  const std::string config = nonEmptyEnvironment("XDG_CONFIG_HOME");
  return config.starts_with('/') ? config : homeDirectory() + "/.config";
}

std::string userDataDirectory() {
  const std::string data = nonEmptyEnvironment("XDG_DATA_HOME");
  // As with the config folder, an empty or relative XDG_DATA_HOME falls back to the home-based
  // default.
  return data.starts_with('/') ? data : homeDirectory() + "/.local/share";
}

std::string packageRoot() {
  std::string root = nonEmptyEnvironment(kPackageRootVariable);
  return root.empty() ? std::string(LUMA_DEFAULT_PACKAGE_ROOT) : root;
}

std::string underPackageRoot(std::string_view absolutePath) {
  std::string root = packageRoot();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  while (!absolutePath.empty() && absolutePath.front() == '/') {
    absolutePath.remove_prefix(1);
  }
  // Example: root /opt/luma/ and /Library/Frameworks give /opt/luma/Library/Frameworks; root /
  // gives /Library/Frameworks; an empty or all-slash path gives the root alone.
  if (absolutePath.empty()) return root;
  if (root != "/") root += '/';
  return root + std::string(absolutePath);
}

std::optional<std::string> findIgnoringCase(const std::string &path) {
  struct stat info {};
  // Any existing entry, file or folder, is returned as given without scanning the folder.
  if (stat(path.c_str(), &info) == 0) return path;
  const std::string folder = parentFolder(path);
  const std::string name = path.substr(path.rfind('/') + 1);
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  // The first case-insensitive match in readdir order wins; that order is unspecified, so with
  // several matches which one returns is not fixed.
  while (const dirent *entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      // Avoids a doubled slash when the folder is the root.
      found = (folder == "/" ? "" : folder) + "/" + entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace luma::platform
