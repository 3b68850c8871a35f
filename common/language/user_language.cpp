/*
 * Maps locale names from the environment to the .lproj folders that exist under a resources path,
 * trying the exact locale, then its language code, then an English folder name.
 */
#include "common/language/user_language.h"

#include <cstdlib>

#include "platform/file_io.h"

namespace luma::common {

namespace {

// Locale language codes whose folders carry English names.
struct NamedFolder {
  std::string_view code;
  const char *folder;
};
constexpr NamedFolder kNamedFolders[] = {
    {"en", "English"}, {"de", "German"}, {"fr", "French"}, {"ja", "Japanese"}};

}  // namespace

std::string lprojPath(const std::string &resources, const std::string &folder) {
  return resources + "/" + folder + ".lproj";
}

std::optional<std::string> folderForLocale(const std::string &resources, std::string_view locale) {
  // Cuts off the codeset and modifier: "ja_JP.eucJP" gives full "ja_JP" and code "ja", tried in
  // that order, then "Japanese".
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

std::optional<std::string> userLanguageFolder(const std::string &resources) {
  // The variables are tried in this order, and every value, not only LANGUAGE, is split at colons;
  // for LANGUAGE="fr:de" a French folder wins over a German one, and folderForLocale skips empty
  // entries.
  for (const char *variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string_view list(value);
    while (!list.empty()) {
      const auto colon = list.find(':');
      if (auto folder = folderForLocale(resources, list.substr(0, colon))) return folder;
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
  }
  return std::nullopt;
}

}  // namespace luma::common
