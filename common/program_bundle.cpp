/*
 * Finds the running program's bundle from the path of its own executable and reads that bundle's
 * Info.plist and Resources folder, falling back to the model's built-in name and product ID. It
 * also forms the settings, setup-utility and auto-setup paths from a device name, and starts a
 * bundle's executable detached. ownBundleInfo and ownResourcesFolder take the same path:
 * executable path, then bundlePathOfExecutable, then platform::Bundle::open, and each gives an
 * empty value as soon as one step fails.
 */
#include "common/program_bundle.h"

#include <unistd.h>

#include "platform/bundle.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "protocol/usb_identity.h"

namespace luma::common {

namespace {

std::string ownExecutable() {
  char buffer[4096];
  // readlink does not add a terminator, so the string is built from the returned length. A failure
  // (-1) or an empty answer gives an empty string, which bundlePathOfExecutable turns into no
  // value.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

}  // namespace

std::optional<std::string> bundlePathOfExecutable(const std::string &executable) {
  size_t end = executable.size();
  // Each search starts just before the last slash found, so it finds the previous slash. For
  // "/Apps/X.app/Contents/MacOS/tool" the cuts fall before "tool", "MacOS" and "Contents", which
  // leaves "/Apps/X.app".
  for (int found = 0; found < 3; ++found) {
    // A slash found at position 0 leaves nothing to search before it, and end - 1 would wrap
    // around.
    if (end == 0) return std::nullopt;
    end = executable.rfind('/', end - 1);
    if (end == std::string::npos) return std::nullopt;
  }
  // A bundle sitting directly under "/" would give an empty path here.
  if (end == 0) return std::nullopt;  // nothing left before the cut
  return executable.substr(0, end);
}

bool openApplicationBundle(const std::string &bundlePath, std::string *error) {
  const std::optional<platform::Bundle> bundle = platform::Bundle::open(bundlePath);
  const std::optional<std::string> executable = bundle ? bundle->executablePath() : std::nullopt;
  if (!executable) {
    if (error != nullptr) *error = bundlePath + " is not installed";
    return false;
  }
  // The argument list holds only the executable path, so the program starts with no arguments.
  if (!platform::spawnDetached({*executable})) {
    if (error != nullptr) *error = *executable + " cannot be started";
    return false;
  }
  return true;
}

platform::PlistDict ownBundleInfo() {
  const std::optional<std::string> bundlePath = bundlePathOfExecutable(ownExecutable());
  const std::optional<platform::Bundle> bundle =
      bundlePath ? platform::Bundle::open(*bundlePath) : std::nullopt;
  return bundle ? bundle->info() : platform::PlistDict();
}

std::string ownResourcesFolder() {
  const std::optional<std::string> bundlePath = bundlePathOfExecutable(ownExecutable());
  const std::optional<platform::Bundle> bundle =
      bundlePath ? platform::Bundle::open(*bundlePath) : std::nullopt;
  return bundle ? bundle->resourcesPath() : std::string();
}

ProgramInfo readOwnInfo() {
  // These defaults stay in place unless the plist holds the matching key.
  ProgramInfo info{protocol::kDeviceName, protocol::kProductId};
  const platform::PlistDict plist = ownBundleInfo();
  if (std::optional<std::string> name = plist.getString("Device Name")) info.deviceName = *name;
  if (std::optional<int64_t> product = plist.getInteger("ProductID")) {
    info.productId = static_cast<int32_t>(*product);
  }
  return info;
}

std::string settingsFilePath(const std::string &deviceName) {
  // The device name runs straight into the "autosetup" suffix with no separator between them.
  return platform::userLibraryDirectory() + "/Preferences/com.veltronic." + deviceName +
         "autosetup.plist";
}

std::string setupUtilityBundlePath(const std::string &deviceName) {
  return platform::underPackageRoot("/Applications/Veltran/" + deviceName + "/" + deviceName +
                                    " Setup.app");
}

std::string autoSetupBundlePath(const std::string &deviceName) {
  // The path is built on setupUtilityBundlePath, so moving the setup utility moves this bundle
  // with it.
  return setupUtilityBundlePath(deviceName) + "/Contents/Resources/" + deviceName +
         " AutoSetup.app";
}

}  // namespace luma::common
