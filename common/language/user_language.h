// The language folders of a bundle's Resources: "<name>.lproj", named by a
// locale code ("de", "de_AT") or by the language's English name ("German").
// The user's language is chosen the way the settings library chooses it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace luma::common {

// "<resources>/<folder>.lproj".
std::string lprojPath(const std::string &resources, const std::string &folder);

// The folder (without ".lproj") that holds one locale's texts: for
// "de_AT.UTF-8@euro" the first of "de_AT", "de" and "German" that exists.
// Nothing for an empty locale, "C" and "POSIX".
std::optional<std::string> folderForLocale(const std::string &resources, std::string_view locale);

// The folder of the user's language: the first entry of LANGUAGE (a
// colon-separated list), LC_ALL, LC_MESSAGES or LANG that the resources
// hold a folder for. Nothing when none does; the caller then takes its
// development language.
std::optional<std::string> userLanguageFolder(const std::string &resources);

}  // namespace luma::common
