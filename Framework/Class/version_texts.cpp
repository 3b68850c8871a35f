// Installed-version texts: one key of one property list each, read from the
// installed layout under the package root ("info.plist" also finds a file
// spelled "Info.plist").
#include <optional>
#include <string>

#include "Framework/Class/system_version.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "platform/paths.h"
#include "platform/plist.h"

using namespace luma;

namespace {

constexpr const char *kReceiptPlist = "/private/var/db/receipts/com.veltronic.LUMA-K90.pkg.plist";
constexpr const char *kDriverPlist =
    "/Library/Extensions/LUMA-K90 USBAudio.kext/Contents/info.plist";
constexpr const char *kLegacyDriverPlist =
    "/System/Library/Extensions/LUMA-K90 USBAudio.kext/Contents/info.plist";
constexpr const char *kUtilityPlist =
    "/Applications/Veltran/LUMA-K90/LUMA-K90 Setup.app/Contents/info.plist";
constexpr const char *kLibraryPlist =
    "/Library/Frameworks/LUMA-K90Setup.framework/Versions/A/Resources/info.plist";
constexpr const char *kLegacyLibraryPlist =
    "/System/Library/Frameworks/LUMA-K90Setup.framework/Versions/A/Resources/"
    "info.plist";

// Reads `key` of the installed plist into `kept` and hands out its text.
VLTResult versionText(uint32_t pid, const char **text, const std::string &plist, const char *key,
                      std::string &kept) {
  if (pid != VLT_PRODUCT_ID || text == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  const auto path = platform::findIgnoringCase(platform::underPackageRoot(plist));
  if (!path) return VLT_RESULT_INVALID_ARGUMENT;
  const auto value = platform::readPlistDictionary(*path).getString(key);
  if (!value) return VLT_RESULT_INVALID_ARGUMENT;
  kept = *value;
  *text = kept.c_str();
  return VLT_RESULT_SUCCESS;
}

// One kept text per function and thread: valid until that function is
// called again on the same thread.
thread_local std::string gPackageVersion, gDriverVersion, gUtilityVersion, gLibraryVersion;

}  // namespace

extern "C" {

VLTResult VLT_GetPkgVersionText(uint32_t pid, const char **text) {
  return versionText(pid, text, kReceiptPlist, "PackageVersion", gPackageVersion);
}

VLTResult VLT_GetDriverVersionText(uint32_t pid, const char **text) {
  return versionText(pid, text, framework::locationForSystem(kDriverPlist, kLegacyDriverPlist),
                     "CFBundleShortVersionString", gDriverVersion);
}

VLTResult VLT_GetUtilityVersionText(uint32_t pid, const char **text) {
  return versionText(pid, text, kUtilityPlist, "CFBundleVersion", gUtilityVersion);
}

VLTResult VLT_GetLibraryVersionText(uint32_t pid, const char **text) {
  return versionText(pid, text, framework::locationForSystem(kLibraryPlist, kLegacyLibraryPlist),
                     "CFBundleVersion", gLibraryVersion);
}

}  // extern "C"
