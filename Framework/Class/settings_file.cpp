#include "Framework/Class/settings_file.h"

#include <cstdio>

#include "Framework/Class/settings_text_memo.h"
#include "platform/file_io.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "protocol/usb_identity.h"

namespace luma::framework {

namespace {

std::string formatModelPath(const char *format) {
  char relative[256];
  std::snprintf(relative, sizeof relative, format, protocol::kDeviceName);
  return relative;
}

std::string parentFolder(const std::string &path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string settingsFilePath() {
  return platform::homeDirectory() + formatModelPath(kSettingsPathFormat);
}

std::string settingsLockPath() {
  return settingsFilePath() + ".lock";
}

namespace {

// The settings file's whole text; empty when it is missing, unreadable or
// over the reader's size cap, which all read as an empty dictionary.
std::string settingsText() {
  return platform::readWholeFile(settingsFilePath(), platform::kMaxPlistFileSize)
      .value_or(std::string());
}

}  // namespace

platform::PlistDict readSettings() {
  return dictionaryOfSettingsText(settingsText());
}

uint32_t useSettings(const std::function<uint32_t(const platform::PlistDict &)> &use) {
  return useSettingsText(settingsText(), use);
}

bool writeSettings(const platform::PlistDict &settings) {
  const std::string path = settingsFilePath();
  const std::string folder = parentFolder(path);
  if (!folder.empty()) platform::makeFolders(folder);
  return platform::writePlistAtomically(path, settings, 0600);
}

bool settingsFileTooLarge() {
  return platform::plistFileTooLarge(settingsFilePath());
}

void storeSettings(const std::vector<StoredValue> &values) {
  platform::PlistDict settings = readSettings();
  for (const auto &[key, value] : values) {
    settings.setInteger(key, value);
    writeSettings(settings);
  }
}

}  // namespace luma::framework
