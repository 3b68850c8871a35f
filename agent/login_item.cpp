#include "login_item.h"

#include <climits>
#include <cstdlib>

#include "autostart.h"
#include "bundle.h"
#include "log.h"
#include "program_bundle.h"
#include "settings_file.h"

namespace luma::agent {

namespace {

std::string absolutePath(const std::string &path) {
  if (!path.empty() && path[0] == '/') return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

bool isFirstStart(const std::string &settingsFile) {
  return !binding::readSettingsDictionary(settingsFile).has_value();
}

void installLoginItem(const std::string &settingsFile, const std::string &argv0) {
  platform::PlistDict settings;
  settings.setInteger("loginitem", 1);
  if (!binding::writeSettings(settingsFile, settings)) {
    platform::logLine("Cannot write " + settingsFile);
  }
  const std::optional<std::string> bundlePath = binding::bundlePathOfExecutable(argv0);
  if (!bundlePath) {
    platform::logLine("No login item installed: \"" + argv0 +
                      "\" does not name an executable inside a bundle");
    return;
  }
  const std::string bundle = absolutePath(*bundlePath);
  const std::optional<platform::Bundle> opened = platform::Bundle::open(bundle);
  const std::optional<std::string> executable = opened ? opened->executablePath() : std::nullopt;
  std::string error;
  if (!platform::installAutostartEntry(kAutostartId, kAgentDisplayName,
                                       executable.value_or(absolutePath(argv0)), &error)) {
    platform::logLine("No login item installed: " + error);
  }
}

}  // namespace luma::agent
