// The uninstaller's flow: confirm, remove the agent's login item, run the
// removal script, check for leftovers, report a failure, ask for a restart.
// Plain C++ over interfaces: the window layer only shows the alerts.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/admin_runner.h"
#include "platform/autostart_entries.h"
#include "platform/system_restart.h"
#include "uninstaller/flow/alerts.h"

namespace luma::uninstaller {

// Display name part that marks the agent's login item.
inline constexpr const char *kLoginItemName = "LUMA-K90 AutoLauncher";
// The removal script among the bundle's resources.
inline constexpr const char *kScriptResource = "Uninstaller";
inline constexpr const char *kScriptExtension = "sh";

// Every text an alert of the pass can show. They are read when the
// controller is made: the removal script deletes the bundle they are in.
inline constexpr const char *kAlertTextKeys[] = {"NeedsRestart", "Restart",  "Cancel",
                                                 "[ERR]Finish",  "Finish",   "Kept"};
// At most this many of the paths the script names are shown in an alert;
// the log has them all.
inline constexpr size_t kAlertPathLimit = 10;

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
  // Puts the login items deleteLauncher removed back.
  void restoreLauncher();
  // Runs the removal script: 21, 22, 9 or the script's exit code. What the
  // script names as left behind is logged and kept for the alerts.
  int doUninstall();
  // 24 for a leftover application, 23 for the driver description, else 0.
  int checkInstalledModules();
  // Whether folder/name exists; false when either is empty.
  bool checkInstalledModuleWithPath(const std::string &folder, const std::string &moduleName) const;
  void disableRelaunchOnLogin();
  void requestSystemRestart();

 private:
  const std::string &text(const std::string &key) const;
  // The informative text of an alert: `first` (when not empty), then the
  // paths the script named, at most kAlertPathLimit of them.
  std::string withLeftPaths(const std::string &first) const;

  AppServices services_;
  std::map<std::string, std::string> texts_;
  std::vector<platform::AutostartEntry> removedLoginItems_;
  // The script's report: "left <path>" for a file of the package it could
  // not remove, "kept <path>" for a file of someone else's it left alone.
  std::vector<std::string> leftLines_;
};

}  // namespace luma::uninstaller
