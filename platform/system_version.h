// The system version that decides where the package's pieces live and how
// some dialogs order their buttons. On Linux it is "ProductVersion" of
// System/Library/CoreServices/SystemVersion.plist under the package root;
// without that file or key there is none, which counts as the current
// system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace luma::platform {

std::optional<std::string> systemProductVersion();

// Numeric, component by component ("10.9" < "10.10.1" < "10.11";
// "10.11" == "10.11.0"). Negative, zero or positive like strcmp.
int compareVersions(std::string_view a, std::string_view b);

}  // namespace luma::platform
