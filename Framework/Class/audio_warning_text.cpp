/*
 * Finds the localized routing warning texts of the framework bundle. frameworkResourcesPath
 * locates the installed bundle's resources folder, and languageFolder maps the fixed language
 * numbers to folder names. userLanguageFolder instead walks the locale environment variables to
 * the first language the resources hold a folder for. localizedString then reads one key from that
 * folder's Localizable.strings, and warningKey builds the key from the warning number. Nothing is
 * cached, so every lookup reads the file system again.
 */
#include "Framework/Class/audio_warning_text.h"

#include <cstdlib>
#include <string_view>

#include <sys/stat.h>

#include "Framework/Class/system_version.h"
#include "platform/bundle.h"
#include "platform/paths.h"
#include "platform/plist.h"

namespace luma::framework::audio {

namespace {

// Indexed by language number: 0 is "English", 7 is "ru" and 11 is "ko". The order is the numbering
// callers pass in.
constexpr const char *kLanguageFolders[] = {"English", "Japanese", "French",  "German",
                                            "Italian", "Dutch",    "Spanish", "ru",
                                            "pt",      "zh_CN",    "zh_TW",   "ko"};

// Locale language codes whose folders carry English names.
struct NamedFolder {
  std::string_view code;
  const char *folder;
};
// Tried after the locale's own names: "de_AT" checks de_AT.lproj, then de.lproj, then
// German.lproj.
constexpr NamedFolder kNamedFolders[] = {{"en", "English"}, {"ja", "Japanese"}, {"fr", "French"},
                                         {"de", "German"},  {"it", "Italian"},  {"nl", "Dutch"},
                                         {"es", "Spanish"}};

bool isFolder(const std::string &path) {
  struct stat info {};
  // A missing path and a plain file both count as no folder.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string lprojPath(const std::string &resources, const std::string &name) {
  return resources + "/" + name + ".lproj";
}

// "de_AT.UTF-8@euro" → "de_AT".
std::string withoutEncoding(std::string_view locale) {
  // Without "." or "@", find_first_of gives npos and the whole locale is kept, so "fr_FR" stays
  // "fr_FR".
  return std::string(locale.substr(0, locale.find_first_of(".@")));
}

// The folder that holds one locale's texts, when the resources have one.
std::optional<std::string> folderForLocale(const std::string &resources, std::string_view locale) {
  const std::string full = withoutEncoding(locale);
  // C and POSIX name no language, so the search moves on to the next entry or variable.
  if (full.empty() || full == "C" || full == "POSIX") return std::nullopt;
  const std::string code = full.substr(0, full.find('_'));
  // When the locale has no "_", full and code are the same name, and it is checked twice.
  for (const std::string &name : {full, code}) {
    if (isFolder(lprojPath(resources, name))) return name;
  }
  for (const auto &named : kNamedFolders) {
    if (named.code == code && isFolder(lprojPath(resources, named.folder)))
      return std::string(named.folder);
  }
  return std::nullopt;
}

}  // namespace

std::string frameworkResourcesPath() {
  const std::string bundle = platform::underPackageRoot(
      locationForSystem("/Library/Frameworks/LUMA-K90Setup.framework",
                        "/System/Library/Frameworks/LUMA-K90Setup.framework"));
  // If the bundle cannot be opened, its Resources subfolder is assumed.
  if (auto opened = platform::Bundle::open(bundle)) return opened->resourcesPath();
  return bundle + "/Resources";
}

const char *languageFolder(uint32_t language) {
  constexpr uint32_t count = sizeof kLanguageFolders / sizeof *kLanguageFolders;
  return language < count ? kLanguageFolders[language] : nullptr;
}

std::string userLanguageFolder(const std::string &resourcesPath) {
  // Checked in this order of precedence, LANGUAGE first; an unset or empty variable is skipped.
  for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string_view list(value);
    while (!list.empty()) {
      const auto colon = list.find(':');
      if (auto folder = folderForLocale(resourcesPath, list.substr(0, colon))) return *folder;
      // Ends the walk after the last entry of the list, or after a value with no colon.
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  // Returned even when the resources hold no English folder.
  return kDevelopmentLanguage;
}

std::optional<std::string> localizedString(const std::string &resourcesPath,
                                           const std::string &folder, const std::string &key) {
  const platform::PlistDict table =
      platform::readPlistDictionary(lprojPath(resourcesPath, folder) + "/Localizable.strings");
  return table.getString(key);
}

std::string warningKey(uint32_t warning) {
  // Warning 0 gives "WARNING1".
  return "WARNING" + std::to_string(warning + 1);
}

}  // namespace luma::framework::audio
