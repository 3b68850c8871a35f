// The alert texts: "Localizable.strings" (an XML property list) in the
// bundle's <language>.lproj folders. The user's language is looked up
// first, then the bundle's development region, then the caller's comment.
#pragma once

#include <string>

namespace luma::uninstaller {

class LocalizedStrings {
 public:
  // `bundlePath`: the application bundle (X.app). The user's language is
  // the first entry of LANGUAGE (a colon-separated list), LC_ALL,
  // LC_MESSAGES or LANG that the bundle holds a folder for.
  explicit LocalizedStrings(const std::string &bundlePath);

  // The text for `key`; `comment` when no table has one.
  std::string get(const std::string &key, const std::string &comment) const;

  const std::string &userLanguage() const { return userLanguage_; }

 private:
  std::string resources_;
  std::string userLanguage_;
  std::string developmentRegion_;
};

}  // namespace luma::uninstaller
