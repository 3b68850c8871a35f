/*
 * Handles the agent's first start. A start counts as the first when the settings file cannot be
 * read as a dictionary. installLoginItem writes that file before it tries the autostart entry, so
 * a later start is not a first start even when the entry could not be installed.
 */
#include "agent/login_item.h"

#include <climits>
#include <cstdlib>

#include "common/program_bundle.h"
#include "common/program_settings.h"
#include "platform/autostart.h"
#include "platform/bundle.h"
#include "platform/log.h"

namespace luma::agent {

namespace {

std::string absolutePath(const std::string &path) {
  // Absolute paths are kept as they are; a relative one that realpath cannot resolve is returned
  // as given.
  if (!path.empty() && path[0] == '/') return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

bool isFirstStart(const std::string &settingsFile) {
  return !common::readSettingsDictionary(settingsFile).has_value();
}

void installLoginItem(const std::string &settingsFile, const std::string &argv0) {
  platform::PlistDict settings;
  settings.setInteger("loginitem", 1);
  if (!common::writeSettings(settingsFile, settings)) {
    platform::logLine("Cannot write " + settingsFile);
  }
  const std::optional<std::string> bundlePath = common::bundlePathOfExecutable(argv0);
  if (!bundlePath) {
    platform::logLine("No login item installed: \"" + argv0 +
                      "\" does not name an executable inside a bundle");
    return;
  }
  const std::string bundle = absolutePath(*bundlePath);
  const std::optional<platform::Bundle> opened = platform::Bundle::open(bundle);
  const std::optional<std::string> executable = opened ? opened->executablePath() : std::nullopt;
  std::string error;
  // The bundle's own executable is preferred; when the bundle cannot be opened or names none, the
  // absolute form of argv0 is installed instead.
  if (!platform::installAutostartEntry(kAutostartId, kAgentDisplayName,
                                       executable.value_or(absolutePath(argv0)), &error)) {
    platform::logLine("No login item installed: " + error);
  }
}

}  // namespace luma::agent
