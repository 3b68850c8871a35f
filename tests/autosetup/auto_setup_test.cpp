// The tool's session check and its "launch" step.
#include <gtest/gtest.h>

#include "autosetup/auto_setup.h"
#include "common/program_settings.h"
#include "tests/common/restore/fake_library.h"
#include "tests/support/case_names.h"
#include "tests/support/temp_folder.h"

namespace luma::autosetup {
namespace {

using platform::OwnSession;
using restore::testing::fakeState;
using restore::testing::indexOf;

// Pairs an optional session with the value checkRootSession must return for it.
struct SessionCase {
  std::optional<OwnSession> session;
  int expected;
};

class SessionCheckTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(SessionCheckTest, AnswersWhetherTheToolMayAct) {
  EXPECT_EQ(checkRootSession(GetParam().session), GetParam().expected);
}

// Returns 1 when there is no session, when the user is "root", or when the user is known to be off
// the console. Any other user who is on the console, or whose console state is unknown, gets 0.
INSTANTIATE_TEST_SUITE_P(Cases, SessionCheckTest,
                         ::testing::Values(SessionCase{std::nullopt, 1},
                                           SessionCase{OwnSession{"root", true}, 1},
                                           SessionCase{OwnSession{"alice", false}, 1},
                                           SessionCase{OwnSession{"alice", true}, 0},
                                           // Unknown console state does not count as "not on it".
                                           SessionCase{OwnSession{"alice", std::nullopt}, 0},
                                           // Exact, case-sensitive comparison.
                                           SessionCase{OwnSession{"Root", true}, 0}),
                         luma::test::CaseNumber());

// recordOpen has no captures, so it records into globals that SetUp clears. The "open" entry in
// fakeState lets indexOf order the opening among the library calls.
std::vector<std::string> openedBundles;
bool recordOpen(const std::string &path) {
  openedBundles.push_back(path);
  fakeState().calls.push_back({"open", {}});
  return false;  // not installed: the notification still goes out
}

class LaunchStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both the fake library's call log and the opened-bundle list start empty in every test.
    fakeState() = {};
    openedBundles.clear();
    paths_ = {folder_ / "settings.plist", "/root-of-test/Setup.app"};
  }

  // PADMode 1 is always written. The "launch" key is written only when given, so nullopt tests an
  // absent key.
  void writeLaunch(std::optional<bool> launch) {
    platform::PlistDict settings;
    settings.setInteger("PADMode", 1);
    if (launch) settings.setBool("launch", *launch);
    ASSERT_TRUE(common::writeSettings(paths_.settingsFile, settings));
  }
  void run() { runAutoSetup(restore::testing::fakeFunctions(), "LUMA-K90", paths_, recordOpen); }

  luma::test::TempFolder folder_;
  AutoSetupPaths paths_;
};

TEST_F(LaunchStepTest, WithoutLaunchNothingIsOpenedOrPosted) {
  for (std::optional<bool> launch : {std::optional<bool>(), std::optional<bool>(false)}) {
    // Reset per iteration so that each indexOf reflects only that iteration's run.
    fakeState() = {};
    writeLaunch(launch);
    run();
    EXPECT_GE(indexOf("deckSet8"), 0);
    EXPECT_TRUE(openedBundles.empty());
    EXPECT_EQ(indexOf("VLT_PostAutoSetupNotification"), -1);
  }
}

TEST_F(LaunchStepTest, LaunchAppliesThenOpensThenPosts) {
  writeLaunch(true);
  run();
  ASSERT_EQ(openedBundles, std::vector<std::string>{"/root-of-test/Setup.app"});
  const int lastSetting = indexOf("deckSet8");
  const int opened = indexOf("open");
  const int posted = indexOf("VLT_PostAutoSetupNotification");
  // The framework initialisation must be the first recorded call.
  EXPECT_EQ(indexOf("VLT_InitializeFramework"), 0);
  EXPECT_LT(lastSetting, opened);
  EXPECT_LT(opened, posted);
  // The tool leaves "launch" for the setup utility to clear.
  EXPECT_TRUE(common::launchRequested(paths_.settingsFile));
}

// Nothing applied (the library does not know the model, or is not there):
// the utility is still opened; only a bound library can announce it.
TEST_F(LaunchStepTest, LaunchIsHandledWhenNothingWasApplied) {
  writeLaunch(true);
  // With the product id rejected, no setting is applied (no deckSet8), yet the utility is still
  // opened and the notification is posted.
  fakeState().productIdResult = VLT_RESULT_INVALID_ARGUMENT;
  run();
  EXPECT_EQ(indexOf("deckSet8"), -1);
  EXPECT_EQ(openedBundles.size(), 1u);
  EXPECT_GE(indexOf("VLT_PostAutoSetupNotification"), 0);

  fakeState() = {};
  // Empty functions mean no library at all. One call in the log means only the opening happened
  // and nothing was posted.
  runAutoSetup(RestoreFunctions{}, "LUMA-K90", paths_, recordOpen);
  EXPECT_EQ(openedBundles.size(), 2u);
  EXPECT_EQ(fakeState().calls.size(), 1u);  // the opening only
}

TEST_F(LaunchStepTest, MissingSettingsFileOpensNothing) {
  // No settings file was written, so nothing opens and the run does not create the file.
  run();
  EXPECT_TRUE(openedBundles.empty());
  EXPECT_FALSE(common::readSettingsDictionary(paths_.settingsFile));
}

}  // namespace
}  // namespace luma::autosetup
