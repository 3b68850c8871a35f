/*
 * Runs the uninstall pass: a restart confirmation, then removal of the agent's login items, the
 * removal script with administrator rights, and a check for leftovers, the first code other than
 * kRemoved ending that chain. The script's "left" and "kept" report lines are kept in leftLines_
 * and shown, at most ten, under the failure or leftover alert. All alert texts are loaded in the
 * constructor, because the script deletes the bundle that holds them. Past the confirmation, a
 * kNoRestart result puts the login items back and skips the restart; every other result ends in a
 * restart request.
 */
#include "uninstaller/flow/app_controller.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "platform/autostart_entries.h"
#include "platform/bundle.h"
#include "platform/file_io.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "uninstaller/flow/localized_strings.h"
#include "uninstaller/flow/result_codes.h"

// One trace line: the method's full name and this source line.
#define LUMA_TRACE(method) platform::logf("%s:%d", method, __LINE__)

namespace luma::uninstaller {

namespace {

constexpr const char *kApplicationsFolder = "/Applications/Veltran/LUMA-K90";
constexpr const char *kExtensionsFolder = "/Library/Extensions";
constexpr const char *kSetupUtility = "LUMA-K90 Setup.app";
constexpr const char *kImageTool = "LUMA-K90_ImageTransferTool.app";
constexpr const char *kDriverDescription = "LUMA-K90 USBAudio.kext";

// Log text for a runner outcome that brought no exit code; kExited only gets the generic line.
const char *describe(platform::AdminRunResult::Outcome outcome) {
  using Outcome = platform::AdminRunResult::Outcome;
  switch (outcome) {
    case Outcome::kNotStarted:
      return "the removal script could not be started";
    case Outcome::kDied:
      return "the removal script died";
    case Outcome::kRefused:
      return "the authorisation was refused";
    case Outcome::kExited:
      break;
  }
  return "the removal script ended";
}

// The lines of the script's report: "left <path>" and "kept <path>".
bool isReportLine(const std::string &line) {
  // rfind from position 0 is a prefix test: "left /opt/x" passes, "left x" and "leftover /x" do
  // not, so every kept line has a space before its path.
  return line.rfind("left /", 0) == 0 || line.rfind("kept /", 0) == 0;
}

}  // namespace

AppController::AppController(AppServices services) : services_(std::move(services)) {
  LUMA_TRACE("-[AppController init]");
  const LocalizedStrings strings(services_.bundlePath);
  // The key doubles as the default, so a missing table shows the key itself; text() needs every
  // key loaded here, since map::at throws for any other.
  for (const char *key : kAlertTextKeys) texts_[key] = strings.get(key, key);
}

AppController::~AppController() {
  LUMA_TRACE("-[AppController dealloc]");
}

void AppController::applicationWillTerminate() {
  LUMA_TRACE("-[AppController applicationWillTerminate:]");
}

const std::string &AppController::text(const std::string &key) const {
  return texts_.at(key);
}

std::string AppController::withLeftPaths(const std::string &first) const {
  // A blank line between the code and the paths, one path a line.
  std::string informative = first;
  // Example: first "22" with lines "left /a" and "kept /b" gives "22", a blank line, "/a", "/b";
  // with an empty first, the paths start on the first line.
  if (!informative.empty() && !leftLines_.empty()) informative += "\n";
  for (size_t i = 0; i < leftLines_.size(); ++i) {
    if (!informative.empty()) informative += "\n";
    // At the eleventh path the marker is added in its place and the rest are dropped.
    if (i == kAlertPathLimit) return informative + "\xE2\x80\xA6";
    // Drops the "left " or "kept " word up to the first space, leaving the path.
    informative += leftLines_[i].substr(leftLines_[i].find(' ') + 1);
  }
  return informative;
}

void AppController::applicationDidFinishLaunching() {
  LUMA_TRACE("-[AppController applicationDidFinishLaunching:]");
  // Cancel ends the pass before anything is removed or restarted.
  if (!services_.alerts.confirm(text("NeedsRestart"), text("Restart"), text("Cancel"))) {
    return;
  }
  const int code = runUninstall();
  if (code != kRemoved) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", code);
    services_.alerts.inform(text("[ERR]Finish"), withLeftPaths(number), text("Finish"));
  } else if (!leftLines_.empty()) {
    services_.alerts.inform(text("Kept"), withLeftPaths(""), text("Finish"));
  }
  // A failed or missing script still leads to a restart after its alert; only kNoRestart skips it.
  if (code == kNoRestart) return;
  disableRelaunchOnLogin();
  requestSystemRestart();
}

int AppController::runUninstall() {
  LUMA_TRACE("-[AppController runUninstall]");
  int code = kRemoved;
  // The steps run in this order and the first code other than kRemoved stops the rest, so the
  // leftover check runs only after the script exited with kRemoved.
  for (int (AppController::*step)() : {&AppController::deleteLauncher, &AppController::doUninstall,
                                       &AppController::checkInstalledModules}) {
    code = (this->*step)();
    if (code != kRemoved) break;
  }
  // Nothing of the package was removed: the agent has to go on starting.
  if (code == kNoRestart) restoreLauncher();
  return code;
}

int AppController::deleteLauncher() {
  LUMA_TRACE("-[AppController deleteLauncher]");
  for (const platform::AutostartEntry &entry : platform::listAutostartEntries()) {
    // A substring match on the display name: every entry whose name contains the agent's name is
    // removed.
    if (entry.name.find(kLoginItemName) == std::string::npos) continue;
    if (platform::removeAutostartEntry(entry)) {
      // Only entries actually removed are remembered, so restoreLauncher puts back nothing it did
      // not take.
      removedLoginItems_.push_back(entry);
    } else {
      platform::logf("%s:%d, Can't remove login item %s", "-[AppController deleteLauncher]",
                     __LINE__, entry.path.c_str());
    }
  }
  return kRemoved;
}

void AppController::restoreLauncher() {
  LUMA_TRACE("-[AppController restoreLauncher]");
  for (const platform::AutostartEntry &entry : removedLoginItems_) {
    if (!platform::restoreAutostartEntry(entry)) {
      platform::logf("%s:%d, Can't put back login item %s", "-[AppController restoreLauncher]",
                     __LINE__, entry.path.c_str());
    }
  }
  // Cleared so a second call cannot restore the same entries twice.
  removedLoginItems_.clear();
}

int AppController::doUninstall() {
  LUMA_TRACE("-[AppController doUninstall]");
  const std::optional<platform::Bundle> bundle = platform::Bundle::open(services_.bundlePath);
  const std::string script =
      bundle ? bundle->resourcesPath() + "/" + kScriptResource + "." + kScriptExtension
             : std::string();
  // No bundle, or no regular file at resources/Uninstaller.sh, ends the step before any
  // authorisation is asked.
  if (script.empty() || !platform::isRegularFile(script)) return kScriptMissing;
  const platform::AdminRunResult result = services_.runner.run({script});
  switch (result.outcome) {
    case platform::AdminRunResult::Outcome::kExited: {
      std::istringstream report(result.output);
      for (std::string line; std::getline(report, line);) {
        // Other output lines are dropped; only report lines reach the log and the alerts.
        if (!isReportLine(line)) continue;
        platform::logf("%s", line.c_str());
        leftLines_.push_back(line);
      }
      platform::logf("%d", result.exitCode);
      // The exit code is returned unchanged, so kRemoved goes on to the leftover check and
      // anything else ends the chain and shows in the error alert.
      return result.exitCode;
    }
    case platform::AdminRunResult::Outcome::kRefused:
      platform::logf("%s", describe(result.outcome));
      // runUninstall turns this code into putting the login items back, and the pass then skips
      // the restart.
      return kNoRestart;
    case platform::AdminRunResult::Outcome::kNotStarted:
    case platform::AdminRunResult::Outcome::kDied:
      break;
  }
  platform::logf("%s", describe(result.outcome));
  return kScriptFailed;
}

int AppController::checkInstalledModules() {
  LUMA_TRACE("-[AppController checkInstalledModules]");
  const std::string applications = platform::underPackageRoot(kApplicationsFolder);
  if (checkInstalledModuleWithPath(applications, kSetupUtility) ||
      checkInstalledModuleWithPath(applications, kImageTool)) {
    // Applications are checked before the driver, so when both are left the application code is
    // returned.
    return kApplicationLeft;
  }
  if (checkInstalledModuleWithPath(platform::underPackageRoot(kExtensionsFolder),
                                   kDriverDescription)) {
    return kDriverLeft;
  }
  return kRemoved;
}

bool AppController::checkInstalledModuleWithPath(const std::string &folder,
                                                 const std::string &moduleName) const {
  LUMA_TRACE("-[AppController checkInstalledModuleWithPath:moduleName:]");
  if (folder.empty() || moduleName.empty()) return false;
  const std::string path = folder + "/" + moduleName;
  return platform::isFolder(path) || platform::isRegularFile(path);
}

// Nothing reopens programs after a restart here, so there is nothing to
// switch off.
void AppController::disableRelaunchOnLogin() {
  LUMA_TRACE("-[AppController disableRelaunchOnLogin]");
  platform::logLine("Can't run disableRelaunchOnLogin");
}

void AppController::requestSystemRestart() {
  LUMA_TRACE("-[AppController requestSystemRestart]");
  using Failure = platform::RestartRequestResult::Failure;
  const platform::RestartRequestResult result = services_.restart.requestRestart();
  constexpr const char *kMethod = "-[AppController requestSystemRestart]";
  // Each failure is only logged; the pass goes on to quit either way.
  switch (result.failure) {
    case Failure::kNone:
      break;
    case Failure::kNoBus:
      platform::logf("%s:%d, Failed to create descriptor", kMethod, __LINE__);
      break;
    case Failure::kNoMessage:
      platform::logf("%s:%d, Failed to create AppleEvent", kMethod, __LINE__);
      break;
    case Failure::kSendFailed:
      platform::logf("%s:%d, Failed to send AppleEvent, err = %d", kMethod, __LINE__, result.error);
      break;
  }
}

}  // namespace luma::uninstaller
