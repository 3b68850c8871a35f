// The routing warning texts: "WARNING1" to "WARNING3" in the Localizable
// string tables (XML property lists) of the framework bundle's language
// folders, <resources>/<language>.lproj/Localizable.strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace luma::framework::audio {

inline constexpr uint32_t kWarnings = 3;
inline constexpr uint32_t kUserLanguage = 99;
inline constexpr const char *kDevelopmentLanguage = "English";

// Resources folder of the installed framework bundle (under /Library, or
// /System/Library on systems before 10.11), under the package root.
std::string frameworkResourcesPath();

// Folder name (without ".lproj") of the language numbers 0-11; null for
// any other number.
const char *languageFolder(uint32_t language);

// The language folder of the user's language: the first entry of LANGUAGE
// (a colon-separated list), LC_ALL, LC_MESSAGES or LANG that the resources
// hold a folder for, else the development language.
std::string userLanguageFolder(const std::string &resourcesPath);

// The key's text in one language folder; empty when the file or the key is
// missing.
std::optional<std::string> localizedString(const std::string &resourcesPath,
                                           const std::string &folder, const std::string &key);

// "WARNING1" to "WARNING3" for warning numbers 0-2.
std::string warningKey(uint32_t warning);

}  // namespace luma::framework::audio
