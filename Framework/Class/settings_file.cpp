#include "Framework/Class/settings_file.h"

#include <cstdio>
#include <optional>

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

// The settings file's whole text; empty when it is missing, unreadable or
// over the reader's size cap, which all read as an empty dictionary.
std::string settingsText() {
  return platform::readWholeFile(settingsFilePath(), platform::kMaxPlistFileSize)
      .value_or(std::string());
}

// Writes the settings file's whole XML text atomically (mode 0600),
// creating the Preferences folder when it is missing.
bool writeSettingsXml(const std::string &xml) {
  const std::string path = settingsFilePath();
  const std::string folder = parentFolder(path);
  if (!folder.empty()) platform::makeFolders(folder);
  return platform::writePlistXmlAtomically(path, xml, 0600);
}

// The XML text each of a setter's rewrites writes when the file already
// holds every value it stores, as a restore pass finds it.
std::optional<std::string> xmlWhenAlreadyStored(const std::string &text,
                                                const std::vector<StoredValue> &values) {
  return unchangedSettingsXml(text, [&](const platform::PlistDict &settings) {
    for (const auto &[key, value] : values)
      if (!settings.holdsInteger(key, value)) return false;
    return true;
  });
}

}  // namespace

std::string settingsFilePath() {
  return platform::homeDirectory() + formatModelPath(kSettingsPathFormat);
}

std::string settingsLockPath() {
  return settingsFilePath() + ".lock";
}

platform::PlistDict readSettings() {
  return dictionaryOfSettingsText(settingsText());
}

uint32_t useSettings(const std::function<uint32_t(const platform::PlistDict &)> &use) {
  return useSettingsText(settingsText(), use);
}

bool writeSettings(const platform::PlistDict &settings) {
  return writeSettingsXml(platform::plistXmlText(settings));
}

bool settingsFileTooLarge() {
  return platform::plistFileTooLarge(settingsFilePath());
}

void storeSettings(const std::vector<StoredValue> &values) {
  // What the file holds: the text read, then each text written over it.
  std::string onDisk = settingsText();
  const auto rewrite = [&onDisk](const std::string &xml) {
    // A file that already holds these bytes is left alone: no temporary
    // file, no fsync, no rename (the restore pass stores back what it read).
    if (xml.size() == onDisk.size() && xml == onDisk) return;
    if (writeSettingsXml(xml)) onDisk = xml;
  };
  if (const std::optional<std::string> xml = xmlWhenAlreadyStored(onDisk, values)) {
    rewrite(*xml);
    return;
  }
  platform::PlistDict settings = dictionaryOfSettingsText(onDisk);
  // A file that read as no dictionary at all is kept aside before the new
  // one replaces it, so that a broken hand edit loses nothing.
  if (settings.size() == 0 && !platform::keepUnreadablePlist(settingsFilePath())) return;
  for (const auto &[key, value] : values) {
    settings.setInteger(key, value);
    rewrite(platform::plistXmlText(settings));
  }
}

}  // namespace luma::framework
