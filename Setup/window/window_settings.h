// The utility's own keys of the settings file, read and written without
// the library's lock, each write an atomic rewrite of the whole file:
// the tab to open ("currentTab", "launch"), the window origin ("posx",
// "posy").
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace luma::setup {

// The tab the window opens on: "currentTab" when the file holds it (0
// otherwise), the Output tab when "launch" is true. The file is then
// rewritten without "launch", whether or not it was there.
int readInitialTab(const std::string &settingsPath);

// Removes "launch" by rewriting the file; nothing when it does not read
// as a dictionary.
void removeLaunchRequest(const std::string &settingsPath);

struct WindowOrigin {
  int x = 0;
  int y = 0;
};

// The centred origin with each stored coordinate ("posx", "posy") put in
// place of its own.
WindowOrigin savedWindowOrigin(const std::string &settingsPath, WindowOrigin centred);

// A rectangle on the desktop, top-left origin (a screen's work area, a
// window's frame).
struct DesktopArea {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Where a window of `width` x `height` goes when asked for `origin`: the
// work area it overlaps most (none: `fallback`, the centred origin), with
// the window moved just enough to lie inside it; a window larger than the
// area keeps its title bar at the area's top left.
WindowOrigin placeInside(WindowOrigin origin, int width, int height,
                         const std::vector<DesktopArea> &workAreas, WindowOrigin fallback);

// Keeps the file's other keys and sets "currentTab", "posx" and "posy".
bool saveWindowState(const std::string &settingsPath, int tab, WindowOrigin origin);

}  // namespace luma::setup
