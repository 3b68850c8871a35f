// The About page's texts: the installed versions as the library reports
// them and the firmware of the connected controller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace luma::setup {

struct VersionTexts {
  std::optional<std::string> package;
  std::optional<std::string> utility;
  std::optional<std::string> framework;
};

// The three version texts, each kept only when its call answers 100.
VersionTexts readVersionTexts();

// The version block is shown only with the library loaded and both the
// package and the library version texts; otherwise "NotInstall".
bool versionBlockAvailable(bool libraryLoaded, const VersionTexts &texts);

// The whole text when `full`, else the first three of four or more
// "."-separated components ("1.2.3.4" -> "1.2.3"); fewer stay whole.
std::string packageVersionShown(const std::string &text, bool full);

// "%x.%.2x" of the version's high and low byte; empty for 0 (the page
// then shows "Not Set").
std::optional<std::string> firmwareText(uint32_t version);

}  // namespace luma::setup
