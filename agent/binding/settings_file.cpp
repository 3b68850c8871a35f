/*
 * Stores the settings as a property-list dictionary, with a root of any other type treated as no
 * file; writes create the parent folders and replace the file atomically with owner-only mode.
 */
#include "settings_file.h"

#include "file_io.h"
#include "folders.h"

namespace luma::binding {

namespace {

// Larger files are not settings files.
constexpr off_t kMaxSettingsFileSize = 16 * 1024 * 1024;

}  // namespace

std::optional<platform::PlistDict> readSettingsDictionary(const std::string &path) {
  const std::optional<std::string> data = platform::readWholeFile(path, kMaxSettingsFileSize);
  if (!data) return std::nullopt;
  plist_t node = nullptr;
  plist_from_memory(data->data(), static_cast<uint32_t>(data->size()), &node);
  // A parse failure leaves node null; a non-dictionary root is freed before being rejected.
  if (node == nullptr) return std::nullopt;
  if (plist_get_node_type(node) != PLIST_DICT) {
    plist_free(node);
    return std::nullopt;
  }
  return platform::PlistDict(node);
}

bool writeSettings(const std::string &path, const platform::PlistDict &settings) {
  const size_t slash = path.rfind('/');
  // slash > 0 skips a file at the root, such as "/x", which has no folder to make.
  if (slash != std::string::npos && slash > 0 && !platform::makeFolders(path.substr(0, slash))) {
    return false;
  }
  return platform::writePlistAtomically(path, settings, 0600);
}

bool launchRequested(const std::string &path) {
  const std::optional<platform::PlistDict> settings = readSettingsDictionary(path);
  return settings && settings->getBool("launch").value_or(false);
}

}  // namespace luma::binding
