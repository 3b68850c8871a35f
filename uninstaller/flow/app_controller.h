// The uninstaller's flow: confirm, remove the agent's login item, run the
// removal script, check for leftovers, report a failure, ask for a restart.
// Plain C++ over interfaces: the window layer only shows the alerts.
#pragma once

#include <string>

#include "platform/admin_runner.h"
#include "platform/system_restart.h"
#include "uninstaller/flow/alerts.h"
#include "uninstaller/flow/localized_strings.h"

namespace luma::uninstaller {

// Display name part that marks the agent's login item.
inline constexpr const char *kLoginItemName = "LUMA-K90 AutoLauncher";
// The removal script among the bundle's resources.
inline constexpr const char *kScriptResource = "Uninstaller";
inline constexpr const char *kScriptExtension = "sh";

struct AppServices {
  Alerts &alerts;
  platform::AdminRunner &runner;
  platform::RestartRequester &restart;
  std::string bundlePath;  // the running Uninstaller.app
};

class AppController {
 public:
  explicit AppController(AppServices services);
  ~AppController();
  AppController(const AppController &) = delete;
  AppController &operator=(const AppController &) = delete;

  // The whole pass; the application terminates when it returns.
  void applicationDidFinishLaunching();
  // Closing a window does not quit: the pass decides when to quit.
  bool applicationShouldTerminateAfterLastWindowClosed() const { return false; }
  void applicationWillTerminate();

  // deleteLauncher, doUninstall, checkInstalledModules; the first non-zero.
  int runUninstall();
  // Removes the agent's login items; always 0.
  int deleteLauncher();
  // Runs the removal script: 21, 22, 9 or the script's exit code.
  int doUninstall();
  // 24 for a leftover application, 23 for the driver description, else 0.
  int checkInstalledModules();
  // Whether folder/name exists; false when either is empty.
  bool checkInstalledModuleWithPath(const std::string &folder, const std::string &moduleName) const;
  void disableRelaunchOnLogin();
  void requestSystemRestart();

 private:
  std::string text(const std::string &key) const;

  AppServices services_;
  LocalizedStrings strings_;
};

}  // namespace luma::uninstaller
