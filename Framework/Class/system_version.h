// The operating-system gate of the installed locations: systems from
// 10.11.0 on keep the driver and the library under /Library, older ones
// under /System/Library. On Linux the version comes from
// System/Library/CoreServices/SystemVersion.plist under the package root
// when that file exists; without it the system counts as current.
#pragma once

#include <string>

namespace luma::framework {

// True when the /Library locations apply. Evaluated on every call.
bool systemUsesLibraryLocations();

// `currentPath` when the /Library locations apply, else `legacyPath`.
std::string locationForSystem(const char *currentPath, const char *legacyPath);

}  // namespace luma::framework
