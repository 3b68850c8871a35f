// LUMA-K90 AutoSetup: writes every saved setting into the connected
// controller and, when the settings file asks for it, opens the setup
// utility. Started by the agent; always exits 0.
#include "autosetup/auto_setup.h"
#include "common/program_bundle.h"
#include "platform/log.h"

namespace {

constexpr const char *kProgramName = "LUMA-K90 AutoSetup";

bool openLogged(const std::string &bundlePath) {
  std::string error;
  if (luma::common::openApplicationBundle(bundlePath, &error)) return true;
  luma::platform::logLine(std::string(kProgramName) + ": " + error);
  return false;
}

}  // namespace

int main() {
  using namespace luma;
  const common::ProgramInfo info = common::readOwnInfo();
  if (autosetup::checkRootSession(platform::ownLoginSession()) != 0) return 0;

  common::LibraryBinding library;
  const restore::RestoreFunctions functions = restore::bindRestoreFunctions(library);
  library.logMissing(kProgramName);
  const autosetup::AutoSetupPaths paths{common::settingsFilePath(info.deviceName),
                                        common::setupUtilityBundlePath(info.deviceName)};
  autosetup::runAutoSetup(functions, info.deviceName, paths, openLogged);
  return 0;
}
