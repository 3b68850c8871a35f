// The operating-system gate of the installed locations: systems from
// 10.11.0 on keep the driver and the library under /Library, older ones
// under /System/Library. On Linux the version comes from
// System/Library/CoreServices/SystemVersion.plist under the package root
// when that file exists; without it the system counts as current.
#pragma once

#include <string>
#include <string_view>

namespace luma::framework {

// Numeric, component by component ("10.9" < "10.10.1" < "10.11").
// Negative, zero or positive like strcmp.
int compareVersions(std::string_view a, std::string_view b);

// True when the /Library locations apply. Evaluated on every call.
bool systemUsesLibraryLocations();

// `currentPath` when the /Library locations apply, else `legacyPath`.
std::string locationForSystem(const char *currentPath, const char *legacyPath);

}  // namespace luma::framework
