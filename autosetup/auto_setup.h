// The auto-setup tool's one pass: session check, restore, and the "launch"
// request (open the setup utility and tell it so).
#pragma once

#include <optional>
#include <string>

#include "common/restore/restore_settings.h"
#include "platform/console_session.h"

namespace luma::autosetup {

using restore::RestoreFunctions;

// 0 when the tool may act; 1 when its session is missing, not the one on
// the console, or belongs to root.
int checkRootSession(const std::optional<platform::OwnSession> &session);

struct AutoSetupPaths {
  std::string settingsFile;
  std::string setupUtilityBundle;
};

// Opens an application bundle; false when it could not (logged by it).
using BundleOpener = bool (*)(const std::string &bundlePath);

// Steps after the session check: restore, then the "launch" request.
void runAutoSetup(const RestoreFunctions &fn, const std::string &deviceName,
                  const AutoSetupPaths &paths, BundleOpener openBundle);

}  // namespace luma::autosetup
