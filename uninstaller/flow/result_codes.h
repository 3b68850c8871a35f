// Result codes of one uninstall pass, as the error alert shows them.
#pragma once

namespace luma::uninstaller {

inline constexpr int kRemoved = 0;
// The removal script is missing from the bundle's resources.
inline constexpr int kScriptMissing = 21;
// The script could not be started, or it died.
inline constexpr int kScriptFailed = 22;
// The driver description is still installed after the script.
inline constexpr int kDriverLeft = 23;
// The setup utility or the image transfer tool is still installed.
inline constexpr int kApplicationLeft = 24;
// The user refused the authorisation: nothing was removed, no restart.
inline constexpr int kNoRestart = 9;

}  // namespace luma::uninstaller
