// The uninstall flow with its alerts, the removal script and the restart
// request replaced by recording fakes, over a package root and a login-item
// folder in temporary folders.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/plist.h"
#include "tests/uninstaller/test_support.h"
#include "uninstaller/flow/app_controller.h"
#include "uninstaller/flow/result_codes.h"

namespace luma::uninstaller {
namespace {

namespace fs = std::filesystem;
using platform::AdminRunResult;
using platform::RestartRequestResult;
using testing::ScopedEnvironment;
using testing::TempFolder;
using Outcome = AdminRunResult::Outcome;
using Failure = RestartRequestResult::Failure;

// Paths that the fixture always prefixes with the temporary package root; kApps also holds the
// uninstaller bundle, and the other three are the pieces the leftover check looks for. With an
// empty root they would point into the real file system.
constexpr const char *kApps = "/Applications/Veltran/LUMA-K90";
constexpr const char *kSetupApp = "/Applications/Veltran/LUMA-K90/LUMA-K90 Setup.app";
constexpr const char *kImageToolApp =
    "/Applications/Veltran/LUMA-K90/LUMA-K90_ImageTransferTool.app";
constexpr const char *kDriver = "/Library/Extensions/LUMA-K90 USBAudio.kext";

// Every call that leaves the flow, in order.
using Events = std::vector<std::string>;

// Records each confirm and inform call as one text line and answers every confirm with the fixed
// `confirming` value, so one flag decides whether the uninstall goes ahead.
class RecordingAlerts : public Alerts {
 public:
  RecordingAlerts(Events &events, bool confirming) : events_(events), confirming_(confirming) {}
  bool confirm(const std::string &message, const std::string &first,
               const std::string &second) override {
    events_.push_back("confirm " + message + " [" + first + "] [" + second + "]");
    return confirming_;
  }
  void inform(const std::string &message, const std::string &informative,
              const std::string &button) override {
    events_.push_back("alert " + message + " " + informative + " [" + button + "]");
  }

 private:
  // The same vector is shared with the runner and restart fakes, so it holds the calls of all
  // three in the order they happened.
  Events &events_;
  bool confirming_;
};

// Stands in for the script: runs `effect` on the package root, then answers.
class ScriptedRunner : public platform::AdminRunner {
 public:
  ScriptedRunner(Events &events, AdminRunResult answer, std::function<void()> effect)
      : events_(events), answer_(answer), effect_(std::move(effect)) {}
  AdminRunResult run(const std::vector<std::string> &argv) override {
    // Only the file name of argv[0] is recorded, so the expectations do not depend on the
    // temporary root.
    events_.push_back("script " + fs::path(argv.at(0)).filename().string());
    // The effect runs before the answer is returned, so the flow sees the files as the script left
    // them when it checks for leftovers afterwards.
    effect_();
    return answer_;
  }

 private:
  Events &events_;
  AdminRunResult answer_;
  std::function<void()> effect_;
};

class RecordingRestart : public platform::RestartRequester {
 public:
  RecordingRestart(Events &events, RestartRequestResult answer)
      : events_(events), answer_(answer) {}
  RestartRequestResult requestRestart() override {
    events_.push_back("restart");
    return answer_;
  }

 private:
  Events &events_;
  RestartRequestResult answer_;
};

// A package root with the uninstaller's bundle (English texts, script
// resource) and the three pieces the leftover check looks for, and a
// login-item folder holding the agent's entry and another program's.
class UninstallFlow : public ::testing::Test {
 protected:
  // Builds the bundle the controller reads. Info.plist names English as the development region,
  // the shipped English texts are copied in, and an executable script that exits 0 sits at the
  // resource path.
  void SetUp() override {
    // With an empty root, every path built below would point at the real system folders.
    ASSERT_FALSE(root.path().empty());
    bundle = root.path() + kApps + "/Uninstaller.app";
    platform::PlistDict info;
    info.setString("CFBundleDevelopmentRegion", "English");
    fs::create_directories(bundle + "/Contents/Resources");
    ASSERT_TRUE(platform::writePlistAtomically(bundle + "/Contents/Info.plist", info, 0644));
    // These are the real shipped texts, so expectations such as kConfirm must match the English
    // strings word for word.
    fs::copy(std::string(LUMA_UNINSTALLER_RESOURCES) + "/English.lproj",
             bundle + "/Contents/Resources/English.lproj");
    // Mode 0755 makes the script executable. The ScriptMissing row deletes it to reach the flow's
    // missing-script branch.
    testing::writeFile(script(), "#!/bin/sh\nexit 0\n", 0755);
    // Every piece exists before a run. removingAllBut decides which ones the fake script deletes.
    for (const char *piece : {kSetupApp, kImageToolApp, kDriver}) {
      fs::create_directories(root.path() + piece + "/Contents");
    }
    // Only the first item is the agent's, recognised by its Name. The second must survive every
    // run.
    addLoginItem("luma-k90-autolauncher", "LUMA-K90 AutoLauncher");
    addLoginItem("other", "Other Program");
  }

  std::string script() const { return bundle + "/Contents/Resources/Uninstaller.sh"; }
  std::string autostart() const { return config.path() + "/autostart"; }
  // Writes a minimal desktop entry named by `id` into the autostart folder, which lies under
  // `config` because XDG_CONFIG_HOME points there.
  void addLoginItem(const std::string &id, const std::string &name) {
    testing::writeFile(autostart() + "/" + id + ".desktop",
                       "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true\n");
  }
  // Removes the three pieces except `kept`, as a script that leaves them.
  std::function<void()> removingAllBut(std::set<std::string> kept) {
    // `kept` is captured by value, so the lambda stays valid after the caller's set is gone.
    // `this` is only used while run() is still inside the test.
    return [this, kept] {
      for (const char *piece : {kSetupApp, kImageToolApp, kDriver}) {
        if (!kept.count(piece)) fs::remove_all(root.path() + piece);
      }
    };
  }
  // Wires the three fakes into a fresh controller and drives the whole flow through
  // applicationDidFinishLaunching. The fakes and the controller are locals, but `events` keeps
  // growing across calls until a test clears it.
  void run(bool confirming, AdminRunResult scriptAnswer, std::function<void()> effect,
           RestartRequestResult restartAnswer = {}) {
    RecordingAlerts alerts(events, confirming);
    ScriptedRunner runner(events, scriptAnswer, std::move(effect));
    RecordingRestart restart(events, restartAnswer);
    AppController controller({alerts, runner, restart, bundle});
    controller.applicationDidFinishLaunching();
  }

  TempFolder root;
  TempFolder config;
  // Members initialise in declaration order, so root and config exist before these variables point
  // the controller at them. LANGUAGE=en selects the English texts.
  ScopedEnvironment rootVariable{"LUMA_K90_ROOT", root.path().c_str()};
  ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path().c_str()};
  ScopedEnvironment language{"LANGUAGE", "en"};
  std::string bundle;
  Events events;
};

// The confirmation as RecordingAlerts records it: the message, then the first button, then the
// second.
const std::string kConfirm =
    "confirm The LUMA-K90 software will be removed from this computer. The computer "
    "restarts afterwards. [Restart] [Cancel]";
// `paths`: what follows the code in the informative text.
std::string errorAlert(int code, const std::string &paths = "") {
  // With an empty `paths` the informative text ends right after the code. For example,
  // errorAlert(4, "\n\n/r/x") gives "... Error code: 4\n\n/r/x [Finish]".
  return "alert The LUMA-K90 software could not be removed completely. Error code: " +
         std::to_string(code) + paths + " [Finish]";
}

// One row of the flow table: the fakes' answers and the exact event sequence they must produce.
struct FlowCase {
  const char *name;
  bool confirming;
  // false deletes the script file before the run.
  bool scriptPresent;
  AdminRunResult scriptAnswer;
  std::set<std::string> leftOver;  // pieces the script does not remove
  Events expected;                 // the calls leaving the flow, in order
};

class UninstallFlowCases : public UninstallFlow, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(UninstallFlowCases, AlertsScriptAndRestartInOrder) {
  const FlowCase &c = GetParam();
  if (!c.scriptPresent) fs::remove(script());
  // Where the runner's answer means nothing ran (refused, not started), leftOver lists all three
  // pieces, so the fake's effect leaves the tree as such a run would.
  run(c.confirming, c.scriptAnswer, removingAllBut(c.leftOver));
  EXPECT_EQ(events, c.expected);
  // The agent's login item goes as soon as the uninstall runs, and comes
  // back when nothing was removed (code 9); another program's stays in
  // every case.
  const bool nothingRemoved = !c.confirming || c.expected.back() == errorAlert(9);
  EXPECT_EQ(fs::exists(autostart() + "/luma-k90-autolauncher.desktop"), nothingRemoved);
  EXPECT_TRUE(fs::exists(autostart() + "/other.desktop"));
}

// A script that ran and exited 0 without output.
const AdminRunResult kSucceeded{Outcome::kExited, 0};

// Traced from the rows: a missing script gives 21 with no script call, and not-started or died
// gives 22. A clean exit with an application piece left gives 24; with only the driver left it
// gives 23. Every confirmed row ends in a restart except those ending in code 9.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, UninstallFlowCases,
    ::testing::Values(
        FlowCase{"Cancelled", false, true, kSucceeded, {}, {kConfirm}},
        FlowCase{
            "Removed", true, true, kSucceeded, {}, {kConfirm, "script Uninstaller.sh", "restart"}},
        FlowCase{"ScriptMissing",
                 true,
                 false,
                 kSucceeded,
                 {kSetupApp, kImageToolApp, kDriver},
                 {kConfirm, errorAlert(21), "restart"}},
        FlowCase{"ScriptAnswersNine",
                 true,
                 true,
                 {Outcome::kExited, 9},
                 {},
                 {kConfirm, "script Uninstaller.sh", errorAlert(9)}},
        FlowCase{"AuthorisationRefused",
                 true,
                 true,
                 {Outcome::kRefused, 126},
                 {kSetupApp, kImageToolApp, kDriver},
                 {kConfirm, "script Uninstaller.sh", errorAlert(9)}},
        FlowCase{"ScriptNotStarted",
                 true,
                 true,
                 {Outcome::kNotStarted, -1},
                 {kSetupApp, kImageToolApp, kDriver},
                 {kConfirm, "script Uninstaller.sh", errorAlert(22), "restart"}},
        FlowCase{"ScriptDied",
                 true,
                 true,
                 {Outcome::kDied, -1},
                 {},
                 {kConfirm, "script Uninstaller.sh", errorAlert(22), "restart"}},
        // The script's own code wins over the leftover check.
        FlowCase{"ScriptOwnCode",
                 true,
                 true,
                 {Outcome::kExited, 4},
                 {kSetupApp},
                 {kConfirm, "script Uninstaller.sh", errorAlert(4), "restart"}},
        FlowCase{"SetupUtilityLeft",
                 true,
                 true,
                 kSucceeded,
                 {kSetupApp},
                 {kConfirm, "script Uninstaller.sh", errorAlert(24), "restart"}},
        FlowCase{"ImageToolLeft",
                 true,
                 true,
                 kSucceeded,
                 {kImageToolApp},
                 {kConfirm, "script Uninstaller.sh", errorAlert(24), "restart"}},
        FlowCase{"OnlyDriverLeft",
                 true,
                 true,
                 kSucceeded,
                 {kDriver},
                 {kConfirm, "script Uninstaller.sh", errorAlert(23), "restart"}},
        FlowCase{"ApplicationAndDriverLeft",
                 true,
                 true,
                 kSucceeded,
                 {kImageToolApp, kDriver},
                 {kConfirm, "script Uninstaller.sh", errorAlert(24), "restart"}}),
    [](const ::testing::TestParamInfo<FlowCase> &info) { return std::string(info.param.name); });

// The script deletes the bundle the texts come from: every alert still
// shows its text, read before the script ran.
TEST_F(UninstallFlow, AlertTextsOutliveTheBundle) {
  // Exit code 4 with one "left" line: the alert carries that path after a blank line, and the
  // restart still follows.
  run(true, {Outcome::kExited, 4, "left /root/locked.txt\n"}, [this] { fs::remove_all(bundle); });
  EXPECT_EQ(events, (Events{kConfirm, "script Uninstaller.sh",
                            errorAlert(4, "\n\n/root/locked.txt"), "restart"}));
}

// What the script names as left behind reaches the log and the alert; a
// clean removal that kept someone else's file says so in an alert of its own.
struct ReportCase {
  const char *name;
  AdminRunResult answer;
  Events expected;  // after the confirmation and the script
  // The number of log lines starting with "left /" or "kept /". Other output lines are not
  // counted.
  size_t loggedLines;
};

class ScriptReports : public UninstallFlow, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ScriptReports, AreShownAndLogged) {
  const ReportCase &c = GetParam();
  std::vector<std::string> lines;
  // The sink is reset right after the run, so nothing logs into `lines` once the vector goes out
  // of scope.
  platform::setLogSink([&](const std::string &line) { lines.push_back(line); });
  run(true, c.answer, removingAllBut({}));
  platform::setLogSink(nullptr);
  // Every row runs with a confirming user, so the confirmation and the script call always come
  // first.
  Events expected{kConfirm, "script Uninstaller.sh"};
  expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  EXPECT_EQ(events, expected);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string &line) {
                            // rfind at position 0 tests for a prefix without scanning the whole
                            // line.
                            return line.rfind("left /", 0) == 0 || line.rfind("kept /", 0) == 0;
                          }),
            static_cast<long>(c.loggedLines));
}

// Paths follow this text after a space, one per line, then the [Finish] button.
const std::string kKeptAlert =
    "alert The LUMA-K90 software was removed. These files are not part of it and were left in "
    "place:";

// Twelve "left" lines, /r/f1 to /r/f12. The ManyLeft row expects all twelve logged, but only the
// first ten in the alert, followed by a fixed trailing sequence.
std::string manyLeftLines() {
  std::string output;
  for (int i = 1; i <= 12; ++i) output += "left /r/f" + std::to_string(i) + "\n";
  return output;
}

// Lines without the left/kept prefix produce neither an alert entry nor a log count. Left and kept
// paths share one list in output order, after the error code.
INSTANTIATE_TEST_SUITE_P(
    Outputs, ScriptReports,
    ::testing::Values(
        ReportCase{"NothingLeft", {Outcome::kExited, 0, "progress that is no report\n"}, {"restart"}, 0},
        ReportCase{"KeptFiles",
                   {Outcome::kExited, 0, "kept /r/Apps/my setlist.txt\nkept /r/.hidden\n"},
                   {kKeptAlert + " /r/Apps/my setlist.txt\n/r/.hidden [Finish]", "restart"},
                   2},
        ReportCase{"LeftAndKept",
                   {Outcome::kExited, 4, "left /r/locked\nnoise\nkept /r/mine\n"},
                   {errorAlert(4, "\n\n/r/locked\n/r/mine"), "restart"},
                   2},
        ReportCase{"ManyLeft",
                   {Outcome::kExited, 4, manyLeftLines()},
                   {errorAlert(4, "\n\n/r/f1\n/r/f2\n/r/f3\n/r/f4\n/r/f5\n/r/f6\n/r/f7\n/r/"
                                  "f8\n/r/f9\n/r/f10\n\xE2\x80\xA6"),
                    "restart"},
                   12},
        // A refused authorisation runs nothing: no report, no restart.
        ReportCase{"Refused", {Outcome::kRefused, 126, "left /r/x\n"}, {errorAlert(9)}, 0}),
    [](const ::testing::TestParamInfo<ReportCase> &info) { return std::string(info.param.name); });

// The refused authorisation puts back the agent's login item as it was,
// but never over a file that appeared there meanwhile.
TEST_F(UninstallFlow, ARefusedAuthorisationPutsTheLoginItemBack) {
  // The extra X-Mine key means an item rebuilt from scratch would differ from `original`, so only
  // a true restore passes.
  const std::string item = autostart() + "/luma-k90-autolauncher.desktop";
  const std::string original = "[Desktop Entry]\nType=Application\nName=LUMA-K90 AutoLauncher\n"
                               "Exec=true\nX-Mine=1\n";
  testing::writeFile(item, original);
  // The refusal leads to code 9, after which the item must be byte for byte the original.
  run(true, {Outcome::kRefused, 126}, [] {});
  std::ifstream in(item);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);

  // `events` accumulates across run() calls, so it is cleared between the two runs.
  events.clear();
  // Here the fake script writes new content at the item's path during the run. After the refusal
  // that content must stay rather than be overwritten.
  run(true, {Outcome::kRefused, 126}, [&] { testing::writeFile(item, "new\n"); });
  std::ifstream again(item);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "new\n");
}

TEST_F(UninstallFlow, CancelLeavesThePackageInPlace) {
  // The effect would remove everything, but a cancelled run never reaches the script, so every
  // piece stays.
  run(false, kSucceeded, removingAllBut({}));
  for (const char *piece : {kSetupApp, kImageToolApp, kDriver}) {
    EXPECT_TRUE(fs::exists(root.path() + piece)) << piece;
  }
}

TEST_F(UninstallFlow, WithoutLoginItemsTheFlowGoesOn) {
  // Deleting the whole autostart folder must not change the event sequence of a clean run.
  fs::remove_all(autostart());
  run(true, kSucceeded, removingAllBut({}));
  EXPECT_EQ(events, (Events{kConfirm, "script Uninstaller.sh", "restart"}));
}

TEST_F(UninstallFlow, LoginItemsAreRecognisedByTheirName) {
  // A Name that merely contains the agent's name counts, so this entry goes along with the
  // original one.
  addLoginItem("renamed", "Old LUMA-K90 AutoLauncher (copy)");
  // Only the untranslated Name key counts. A localised Name[de] alone does not match.
  testing::writeFile(autostart() + "/translated-only.desktop",
                     "[Desktop Entry]\nName=Other\nName[de]=LUMA-K90 AutoLauncher\n");
  // A matching Name outside the [Desktop Entry] group is ignored.
  testing::writeFile(autostart() + "/other-group.desktop",
                     "[Desktop Entry]\nName=Other\n[Desktop Action x]\n"
                     "Name=LUMA-K90 AutoLauncher\n");
  // Files without the .desktop suffix stay, even with a matching Name line.
  testing::writeFile(autostart() + "/not-an-entry.txt", "Name=LUMA-K90 AutoLauncher\n");
  RecordingAlerts alerts(events, true);
  ScriptedRunner runner(events, kSucceeded, [] {});
  RecordingRestart restart(events, {});
  AppController controller({alerts, runner, restart, bundle});
  // deleteLauncher is called directly, without the rest of the flow. Here it answers kRemoved
  // after two matching items went.
  EXPECT_EQ(controller.deleteLauncher(), kRemoved);
  EXPECT_EQ(testing::treeOf(autostart()),
            (std::set<std::string>{"other.desktop", "translated-only.desktop",
                                   "other-group.desktop", "not-an-entry.txt"}));
}

TEST_F(UninstallFlow, ModuleCheckNeedsBothFolderAndName) {
  RecordingAlerts alerts(events, true);
  ScriptedRunner runner(events, kSucceeded, [] {});
  RecordingRestart restart(events, {});
  AppController controller({alerts, runner, restart, bundle});
  const std::string apps = root.path() + kApps;
  EXPECT_TRUE(controller.checkInstalledModuleWithPath(apps, "LUMA-K90 Setup.app"));
  EXPECT_FALSE(controller.checkInstalledModuleWithPath(apps, "Missing.app"));
  // An empty folder or an empty name gives false even though the setup application exists below
  // the folder.
  EXPECT_FALSE(controller.checkInstalledModuleWithPath("", "LUMA-K90 Setup.app"));
  EXPECT_FALSE(controller.checkInstalledModuleWithPath(apps, ""));
}

// Trace lines carry the full method name and a line number; a failed
// restart request is logged with its own message and nothing else happens.
struct RestartFailureCase {
  RestartRequestResult answer;
  const char *logged;  // regular expression; empty: no failure line
};

class RestartFailures : public UninstallFlow,
                        public ::testing::WithParamInterface<RestartFailureCase> {};

TEST_P(RestartFailures, AreLoggedOnly) {
  std::vector<std::string> lines;
  platform::setLogSink([&](const std::string &line) { lines.push_back(line); });
  // Every run succeeds up to the restart. Only the restart fake's answer varies.
  run(true, kSucceeded, removingAllBut({}), GetParam().answer);
  platform::setLogSink(nullptr);
  // The events never change with the answer: a failed restart request shows no alert.
  EXPECT_EQ(events, (Events{kConfirm, "script Uninstaller.sh", "restart"}));
  // regex_match must match the whole line, so a pattern meant to find a substring has to be
  // wrapped in ".*".
  const auto matching = [&](const std::string &pattern) {
    const std::regex expression(pattern);
    return std::count_if(lines.begin(), lines.end(), [&](const std::string &line) {
      return std::regex_match(line, expression);
    });
  };
  // Each of these methods, including init and dealloc around the run, must log exactly one trace
  // line of the form "-[AppController name]:digits".
  for (const char *method :
       {"init", "applicationDidFinishLaunching:", "runUninstall", "deleteLauncher", "doUninstall",
        "checkInstalledModules", "disableRelaunchOnLogin", "requestSystemRestart", "dealloc"}) {
    EXPECT_EQ(matching(std::string("-\\[AppController ") + method + "\\]:[0-9]+"), 1) << method;
  }
  EXPECT_EQ(matching("Can't run disableRelaunchOnLogin"), 1);
  const std::string failure = GetParam().logged;
  // Apart from the expected failure line, no line may contain "Failed to". With kNone there is
  // none at all.
  EXPECT_EQ(matching(".*Failed to .*"), failure.empty() ? 0 : 1);
  if (!failure.empty()) {
    // The failure message must follow the restart method's trace prefix and a comma on the same
    // line.
    EXPECT_EQ(matching("-\\[AppController requestSystemRestart\\]:[0-9]+, " + failure), 1);
  }
}

// Only kSendFailed carries its error number into the message. The other failures log fixed text.
INSTANTIATE_TEST_SUITE_P(
    Answers, RestartFailures,
    ::testing::Values(RestartFailureCase{{Failure::kNone, 0}, ""},
                      RestartFailureCase{{Failure::kNoBus, 0}, "Failed to create descriptor"},
                      RestartFailureCase{{Failure::kNoMessage, 0}, "Failed to create AppleEvent"},
                      RestartFailureCase{{Failure::kSendFailed, -13},
                                         "Failed to send AppleEvent, err = -13"}));

}  // namespace
}  // namespace luma::uninstaller
