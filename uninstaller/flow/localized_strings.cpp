#include "uninstaller/flow/localized_strings.h"

#include <optional>

#include "common/language/user_language.h"
#include "platform/bundle.h"
#include "platform/file_io.h"
#include "platform/plist.h"

namespace luma::uninstaller {

namespace {

using common::lprojPath;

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
  userLanguage_ = common::userLanguageFolder(resources_).value_or(developmentRegion_);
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
