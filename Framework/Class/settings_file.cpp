#include "settings_file.h"

#include <cstdio>

#include <sys/stat.h>

#include "device_identity.h"
#include "paths.h"

namespace luma::framework {

namespace {

std::string formatModelPath(const char *format) {
  char relative[256];
  std::snprintf(relative, sizeof relative, format, kDeviceName);
  return relative;
}

std::string parentFolder(const std::string &path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// mkdir -p for the folders that lead to the file; existing ones are fine.
void createFolders(const std::string &folder) {
  if (folder.empty()) return;
  struct stat info {};
  if (::stat(folder.c_str(), &info) == 0) return;
  createFolders(parentFolder(folder));
  ::mkdir(folder.c_str(), 0755);
}

}  // namespace

std::string settingsFilePath() {
  return platform::homeDirectory() + formatModelPath(kSettingsPathFormat);
}

std::string settingsLockPath() { return settingsFilePath() + ".lock"; }

platform::PlistDict readSettings() {
  return platform::readPlistDictionary(settingsFilePath());
}

bool writeSettings(const platform::PlistDict &settings) {
  const std::string path = settingsFilePath();
  createFolders(parentFolder(path));
  return platform::writePlistAtomically(path, settings, 0600);
}

void storeSettings(const std::vector<StoredValue> &values) {
  platform::PlistDict settings = readSettings();
  for (const auto &[key, value] : values) {
    settings.setInteger(key, value);
    writeSettings(settings);
  }
}

}  // namespace luma::framework
