// The save question's buttons follow the system version: from 10.16 on (and
// when the version cannot be read) "BANK A", "BANK B", "CANCEL"; below
// 10.16 "BANK B", "BANK A", "CANCEL". The version is "ProductVersion" of
// System/Library/CoreServices/SystemVersion.plist under the package root.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace luma::setup {

// Answers of the save question, by button from the left.
inline constexpr int kFirstSaveButton = 1000;
inline constexpr int kSecondSaveButton = 1001;
inline constexpr int kCancelSaveButton = 1002;

// The system's "ProductVersion"; empty when the file or the key is missing.
// Logs "version=<version>".
std::optional<std::string> readSystemVersion();

std::array<std::string, 3> saveButtonTitles(const std::optional<std::string> &version);

// The bank (0 A, 1 B) named on the button that gave `answer`; empty for
// cancel or an unknown answer.
std::optional<uint32_t> bankOfSaveAnswer(int answer, const std::optional<std::string> &version);

}  // namespace luma::setup
