#include "common/program_settings.h"

#include "platform/folders.h"

namespace luma::common {

std::optional<platform::PlistDict> readSettingsDictionary(const std::string &path) {
  return platform::readPlistDictionaryIfValid(path);
}

bool writeSettings(const std::string &path, const platform::PlistDict &settings) {
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !platform::makeFolders(path.substr(0, slash))) {
    return false;
  }
  // A file this program could not read as a dictionary is kept aside
  // before the new one replaces it.
  if (!platform::keepUnreadablePlist(path)) return false;
  return platform::writePlistAtomically(path, settings, 0600);
}

bool launchRequested(const std::string &path) {
  const std::optional<platform::PlistDict> settings = readSettingsDictionary(path);
  return settings && settings->getBool("launch").value_or(false);
}

}  // namespace luma::common
