/*
 * Chooses between the /Library and /System/Library locations by comparing the system's product
 * version with 10.11.0; a version that can't be read counts as current.
 */
#include "Framework/Class/system_version.h"

#include "platform/system_version.h"

namespace luma::framework {

namespace {

constexpr const char *kFirstLibraryVersion = "10.11.0";

}  // namespace

bool systemUsesLibraryLocations() {
  const auto version = platform::systemProductVersion();
  if (!version) return true;
  return platform::compareVersions(kFirstLibraryVersion, *version) <= 0;
}

std::string locationForSystem(const char *currentPath, const char *legacyPath) {
  return systemUsesLibraryLocations() ? currentPath : legacyPath;
}

}  // namespace luma::framework
