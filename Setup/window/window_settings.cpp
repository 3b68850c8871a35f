#include "Setup/window/window_settings.h"

#include "common/program_settings.h"

namespace luma::setup {

namespace {

constexpr const char *kCurrentTabKey = "currentTab";
constexpr const char *kLaunchKey = "launch";
constexpr const char *kPosXKey = "posx";
constexpr const char *kPosYKey = "posy";
constexpr int kOutputTab = 1;

}  // namespace

int readInitialTab(const std::string &settingsPath) {
  int tab = 0;
  std::optional<platform::PlistDict> settings = common::readSettingsDictionary(settingsPath);
  if (!settings) return tab;
  if (const auto stored = settings->getInteger(kCurrentTabKey)) tab = static_cast<int>(*stored);
  if (settings->getBool(kLaunchKey).value_or(false)) tab = kOutputTab;
  settings->remove(kLaunchKey);
  common::writeSettings(settingsPath, *settings);
  return tab;
}

void removeLaunchRequest(const std::string &settingsPath) {
  std::optional<platform::PlistDict> settings = common::readSettingsDictionary(settingsPath);
  if (!settings) return;
  settings->remove(kLaunchKey);
  common::writeSettings(settingsPath, *settings);
}

WindowOrigin savedWindowOrigin(const std::string &settingsPath, WindowOrigin centred) {
  const std::optional<platform::PlistDict> settings = common::readSettingsDictionary(settingsPath);
  if (!settings) return centred;
  WindowOrigin origin = centred;
  if (const auto x = settings->getInteger(kPosXKey)) origin.x = static_cast<int>(*x);
  if (const auto y = settings->getInteger(kPosYKey)) origin.y = static_cast<int>(*y);
  return origin;
}

bool saveWindowState(const std::string &settingsPath, int tab, WindowOrigin origin) {
  platform::PlistDict settings =
      common::readSettingsDictionary(settingsPath).value_or(platform::PlistDict());
  settings.setInteger(kCurrentTabKey, tab);
  settings.setInteger(kPosXKey, origin.x);
  settings.setInteger(kPosYKey, origin.y);
  return common::writeSettings(settingsPath, settings);
}

}  // namespace luma::setup
