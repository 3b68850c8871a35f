#include "uninstaller/flow/localized_strings.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/bundle.h"
#include "platform/file_io.h"
#include "platform/plist.h"

namespace luma::uninstaller {

namespace {

// Locale language codes whose folders carry English names.
struct NamedFolder {
  std::string_view code;
  const char *folder;
};
constexpr NamedFolder kNamedFolders[] = {
    {"en", "English"}, {"de", "German"}, {"fr", "French"}, {"ja", "Japanese"}};

std::string lprojPath(const std::string &resources, const std::string &name) {
  return resources + "/" + name + ".lproj";
}

// "de_AT.UTF-8@euro" is looked for as "de_AT", "de", then "German".
std::optional<std::string> folderForLocale(const std::string &resources, std::string_view locale) {
  const std::string full(locale.substr(0, locale.find_first_of(".@")));
  if (full.empty() || full == "C" || full == "POSIX") return std::nullopt;
  const std::string code = full.substr(0, full.find('_'));
  for (const std::string &name : {full, code}) {
    if (platform::isFolder(lprojPath(resources, name))) return name;
  }
  for (const NamedFolder &named : kNamedFolders) {
    if (named.code == code && platform::isFolder(lprojPath(resources, named.folder)))
      return std::string(named.folder);
  }
  return std::nullopt;
}

std::string userLanguageFolder(const std::string &resources) {
  for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string_view list(value);
    while (!list.empty()) {
      const auto colon = list.find(':');
      if (auto folder = folderForLocale(resources, list.substr(0, colon))) return *folder;
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  return {};
}

std::optional<std::string> lookUp(const std::string &resources, const std::string &folder,
                                  const std::string &key) {
  if (resources.empty() || folder.empty()) return std::nullopt;
  return platform::readPlistDictionary(lprojPath(resources, folder) + "/Localizable.strings")
      .getString(key);
}

}  // namespace

LocalizedStrings::LocalizedStrings(const std::string &bundlePath) {
  // A program outside its bundle has no tables: every text is its comment.
  const std::optional<platform::Bundle> bundle =
      bundlePath.empty() ? std::nullopt : platform::Bundle::open(bundlePath);
  if (!bundle) return;
  resources_ = bundle->resourcesPath();
  developmentRegion_ = bundle->infoString("CFBundleDevelopmentRegion").value_or("");
  userLanguage_ = userLanguageFolder(resources_);
  if (userLanguage_.empty()) userLanguage_ = developmentRegion_;
}

std::string LocalizedStrings::get(const std::string &key, const std::string &comment) const {
  // The user's table, counted only when its text differs from the key.
  const std::optional<std::string> text = lookUp(resources_, userLanguage_, key);
  if (text && *text != key) return *text;
  // The development region's folder, when the bundle has it.
  if (!developmentRegion_.empty() &&
      platform::isFolder(lprojPath(resources_, developmentRegion_))) {
    return lookUp(resources_, developmentRegion_, key).value_or(comment);
  }
  // No such folder: the user's table again, with the comment as default.
  return text.value_or(comment);
}

}  // namespace luma::uninstaller
