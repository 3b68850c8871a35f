/*
 * Builds the settings tests' surroundings through environment variables. HOME and LUMA_K90_ROOT
 * point at temporary folders, DBUS_SESSION_BUS_ADDRESS points at a dbus-daemon started for the
 * object, and the framework's USB enumeration is replaced by an empty list. Each ScopedEnv member
 * restores its variable when its object dies, and each TempDir removes its folder.
 */
#include "settings_test_env.h"

#include <cstdio>
#include <filesystem>

#include <signal.h>

#include "usb_transport.h"

namespace fs = std::filesystem;

namespace luma::test {

namespace {

// Starts the daemon in the background; its address and pid.
std::pair<std::string, int> startBus(const std::string &folder) {
  // With --fork the command returns once the daemon runs; its address and then its pid are printed
  // on separate lines of standard output.
  const std::string command =
      "dbus-daemon --session --fork --nopidfile --print-address=1 "
      "--print-pid=1 --address=unix:tmpdir=" + folder + " 2>/dev/null";
  FILE *out = popen(command.c_str(), "r");
  if (out == nullptr) return {"", -1};
  char address[512] = {0};
  int pid = -1;
  // A missing address or pid leaves pid at -1, so running() reports false and the destructor sends
  // no signal.
  if (fgets(address, sizeof address, out) == nullptr ||
      fscanf(out, "%d", &pid) != 1)
    pid = -1;
  pclose(out);
  std::string text(address);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  return {text, pid};
}

std::vector<platform::UsbDeviceRef> noDevices() { return {}; }

}  // namespace

// folder_ is declared before env_, so the folder exists when HOME is pointed at it.
TempHome::TempHome() : env_("HOME", folder_.path()) {}

std::string TempHome::settingsPath() const {
  return home() +
         "/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist";
}

platform::PlistDict TempHome::settings() const {
  return platform::readPlistDictionary(settingsPath());
}

void TempHome::writeSettings(const platform::PlistDict &dict) const {
  fs::create_directories(fs::path(settingsPath()).parent_path());
  platform::writePlistAtomically(settingsPath(), dict);
}

TempPackageRoot::TempPackageRoot() : env_("LUMA_K90_ROOT", folder_.path()) {
  const fs::path resources =
      root() + "/Library/Frameworks/LUMA-K90Setup.framework/Resources";
  fs::create_directories(resources);
  // Only the .lproj string tables are copied, recursively, from the source tree.
  for (const auto &entry : fs::directory_iterator(LUMA_FRAMEWORK_RESOURCES)) {
    if (entry.path().extension() == ".lproj")
      fs::copy(entry.path(), resources / entry.path().filename(),
               fs::copy_options::recursive);
  }
}

// started_ must be built before env_ reads its address, which the member order in the header
// guarantees.
PrivateSessionBus::PrivateSessionBus()
    : started_(startBus(folder_.path())),
      env_("DBUS_SESSION_BUS_ADDRESS", started_.first) {}

PrivateSessionBus::~PrivateSessionBus() {
  if (started_.second > 0) kill(started_.second, SIGTERM);
}

NoControllers::NoControllers() { framework::setUsbEnumerator(noDevices); }

NoControllers::~NoControllers() { framework::setUsbEnumerator(nullptr); }

}  // namespace luma::test
