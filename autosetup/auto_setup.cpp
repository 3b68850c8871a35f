#include "autosetup/auto_setup.h"

#include "common/program_settings.h"

namespace luma::autosetup {

int checkRootSession(const std::optional<platform::OwnSession> &session) {
  if (!session) return 1;
  // An unknown console state does not count as "not on the console".
  if (session->onConsole == false) return 1;
  if (session->userName == "root") return 1;
  return 0;
}

void runAutoSetup(const RestoreFunctions &fn, const std::string &deviceName,
                  const AutoSetupPaths &paths, BundleOpener openBundle) {
  if (fn.initializeFramework != nullptr) fn.initializeFramework();
  restoreSettings(fn, deviceName.c_str());
  if (!common::launchRequested(paths.settingsFile)) return;
  // The setup utility may not be installed yet; it is still told.
  openBundle(paths.setupUtilityBundle);
  if (fn.postAutoSetup != nullptr) fn.postAutoSetup(deviceName.c_str());
}

}  // namespace luma::autosetup
