/*
 * Builds the surroundings declared in the header. TempHome points HOME at a temporary folder and
 * reads or replaces the plist settings file under its Library/Preferences. TempPackageRoot points
 * LUMA_K90_ROOT at another temporary folder and copies the source tree's .lproj folders into the
 * framework bundle's Resources there. NoControllers gives the library an enumerator that lists no
 * USB device, and on destruction sets the enumerator back to null.
 */
#include "tests/Framework/settings_test_env.h"

#include <cstdio>
#include <filesystem>

#include <signal.h>

#include "Framework/USB/usb_transport.h"

namespace fs = std::filesystem;

namespace luma::test {

namespace {

std::vector<platform::UsbDeviceRef> noDevices() {
  return {};
}

}  // namespace

// folder_ is declared before env_, so it is built first and its path already exists when env_ sets
// HOME to it.
TempHome::TempHome() : env_("HOME", folder_.path()) {}

std::string TempHome::settingsPath() const {
  return home() + "/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist";
}

platform::PlistDict TempHome::settings() const {
  return platform::readPlistDictionary(settingsPath());
}

void TempHome::writeSettings(const platform::PlistDict &dict) const {
  // writePlistAtomically is given a folder that exists, also when a test removed Library or wrote
  // nothing before.
  fs::create_directories(fs::path(settingsPath()).parent_path());
  platform::writePlistAtomically(settingsPath(), dict);
}

TempPackageRoot::TempPackageRoot() : env_("LUMA_K90_ROOT", folder_.path()) {
  const fs::path resources = root() + "/Library/Frameworks/LUMA-K90Setup.framework/Resources";
  fs::create_directories(resources);
  // Only the .lproj folders are copied, recursively, each under its own name.
  for (const auto &entry : fs::directory_iterator(LUMA_FRAMEWORK_RESOURCES)) {
    if (entry.path().extension() == ".lproj")
      fs::copy(entry.path(), resources / entry.path().filename(), fs::copy_options::recursive);
  }
}

NoControllers::NoControllers() {
  framework::setUsbEnumerator(noDevices);
}

NoControllers::~NoControllers() {
  framework::setUsbEnumerator(nullptr);
}

}  // namespace luma::test
