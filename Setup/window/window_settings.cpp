/*
 * Reads and writes the utility's own keys in the settings file, and fits a saved window origin
 * onto the desktop. Each reader loads the whole dictionary and each writer rewrites it with the
 * other keys kept. readInitialTab also removes the one-shot "launch" request, so the Output tab is
 * forced only once. placeInside needs only the rectangles it is given.
 */
#include "Setup/window/window_settings.h"

#include <algorithm>

#include "common/program_settings.h"

namespace luma::setup {

namespace {

constexpr const char *kCurrentTabKey = "currentTab";
constexpr const char *kLaunchKey = "launch";
constexpr const char *kPosXKey = "posx";
constexpr const char *kPosYKey = "posy";
// The tab forced by a "launch" request, which outranks the stored currentTab.
constexpr int kOutputTab = 1;

}  // namespace

int readInitialTab(const std::string &settingsPath) {
  int tab = 0;
  std::optional<platform::PlistDict> settings = common::readSettingsDictionary(settingsPath);
  if (!settings) return tab;
  if (const auto stored = settings->getInteger(kCurrentTabKey)) tab = static_cast<int>(*stored);
  // Checked after currentTab so that a launch request wins; for example, a stored 3 with launch
  // true gives 1.
  if (settings->getBool(kLaunchKey).value_or(false)) tab = kOutputTab;
  // The file is rewritten even when "launch" was absent, so every call costs one write.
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
  // An unreadable file keeps both centred coordinates; a file holding only posx moves x alone.
  if (!settings) return centred;
  WindowOrigin origin = centred;
  if (const auto x = settings->getInteger(kPosXKey)) origin.x = static_cast<int>(*x);
  if (const auto y = settings->getInteger(kPosYKey)) origin.y = static_cast<int>(*y);
  return origin;
}

namespace {

// The area the two rectangles share, 0 when they are apart or only touch; for example, a 100x100
// window at x 950 against an area 1000 wide from 0 shares 50 x 100 = 5000.
long overlap(const DesktopArea &a, const DesktopArea &b) {
  const long w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const long h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// One coordinate moved into [start, start + length - size]; the start wins
// when the window is the larger.
int into(int value, int size, int start, int length) {
  // For example, value 950, size 100, start 0 and length 1000 give min(950, 900) = 900, so the
  // window moves 50 left; with size 1200 the bound is -200 and max gives 0.
  return std::max(start, std::min(value, start + length - size));
}

}  // namespace

WindowOrigin placeInside(WindowOrigin origin, int width, int height,
                         const std::vector<DesktopArea> &workAreas, WindowOrigin fallback) {
  const DesktopArea window{origin.x, origin.y, width, height};
  const DesktopArea *best = nullptr;
  long bestOverlap = 0;
  for (const DesktopArea &area : workAreas) {
    const long shared = overlap(window, area);
    // Strictly greater: of two areas with equal overlap the first listed wins, and an area sharing
    // nothing is never chosen.
    if (shared > bestOverlap) best = &area, bestOverlap = shared;
  }
  // A window that lies off every work area, or an empty list, takes the fallback instead of being
  // clamped.
  if (best == nullptr) return fallback;
  return {into(origin.x, width, best->x, best->width),
          into(origin.y, height, best->y, best->height)};
}

bool saveWindowState(const std::string &settingsPath, int tab, WindowOrigin origin) {
  // A missing or unreadable file starts from an empty dictionary, so saving also creates the file.
  platform::PlistDict settings =
      common::readSettingsDictionary(settingsPath).value_or(platform::PlistDict());
  settings.setInteger(kCurrentTabKey, tab);
  settings.setInteger(kPosXKey, origin.x);
  settings.setInteger(kPosYKey, origin.y);
  return common::writeSettings(settingsPath, settings);
}

}  // namespace luma::setup
