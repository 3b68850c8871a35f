// The utility's own keys of the settings file, read and written without
// the library's lock, each write an atomic rewrite of the whole file:
// the tab to open ("currentTab", "launch"), the window origin ("posx",
// "posy").
#pragma once

#include <optional>
#include <string>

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

// Keeps the file's other keys and sets "currentTab", "posx" and "posy".
bool saveWindowState(const std::string &settingsPath, int tab, WindowOrigin origin);

}  // namespace luma::setup
