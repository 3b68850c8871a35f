// The agent's reactions, driven with fake surroundings and a fake clock.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/program_settings.h"
#include "platform/io_return.h"
#include "tests/agent/agent_fakes.h"
#include "tests/support/temp_folder.h"

namespace luma::agent {
namespace {

using namespace testing;

// The fixture wires one Agent to fakes, a settings file inside a temporary home folder, and a
// launch path for the tool.
class AgentTest : public ::testing::Test {
 protected:
  // The shared fake reads are reset because their static instance outlives each test. A console
  // user is set so that the agent sees a logged-in user unless a test removes it.
  void SetUp() override {
    fakeEffectReads() = {};
    users_.user = "alice";
  }

  Agent &agent() { return agent_; }
  // The controller is listed before the arrival notice, because the fake table only exposes what
  // was plugged when it enumerates.
  void plugIn() {
    table_.plugged = {&controller_};
    agent_.controllerArrived();
  }
  void unplug() {
    table_.plugged.clear();
    agent_.controllerLeft();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) agent_.tick();
  }
  // This gives nullopt both when the file can't be read and when the "launch" key is absent.
  std::optional<bool> launchFlag() {
    std::optional<platform::PlistDict> settings = common::readSettingsDictionary(settingsFile_);
    return settings ? settings->getBool("launch") : std::nullopt;
  }
  // "loginitem" is always written so that tests can check that other keys survive a rewrite.
  // Passing nullopt leaves out the "launch" key.
  void writeSettings(std::optional<bool> launch) {
    platform::PlistDict settings;
    settings.setInteger("loginitem", 1);
    if (launch) settings.setBool("launch", *launch);
    ASSERT_TRUE(common::writeSettings(settingsFile_, settings));
  }
  // Each status read the fake receives records a device, so the number of recorded devices counts
  // the reads, which here means polls.
  size_t polls() const { return fakeEffectReads().devices.size(); }

  luma::test::TempFolder home_;
  std::string settingsFile_ = home_.path() + "/Library/Preferences/settings.plist";
  FakeController controller_;
  FakeControllerTable table_;
  FakeConsoleUsers users_;
  FakeLauncher launcher_;
  FakeSetupUtility setupUtility_;
  FakeUsage usage_;
  FakeClock clock_;
  EffectStatusSync effects_{fakeEffectFunctions()};
  // Members are built in declaration order, so the home folder, the settings path and every fake
  // exist before agent_ takes references to them.
  Agent agent_{{settingsFile_, "/pkg/AutoSetup.app"},
               {table_, users_, launcher_, setupUtility_, effects_, usage_, clock_}};
};

// With a user and a controller present, the first check logs one connection line, launches the
// tool once and starts the 5-tick countdown.
TEST_F(AgentTest, ControllerPresentAtStartIsFoundByTheFirstUserCheck) {
  table_.plugged = {&controller_};
  CapturedLog log;
  ASSERT_TRUE(agent().checkFirstConsoleUser());
  EXPECT_EQ(log.count("=== connect=0, nbDevice=1 ==="), 1);
  EXPECT_TRUE(agent().connected());
  EXPECT_EQ(launcher_.opened, std::vector<std::string>{"/pkg/AutoSetup.app"});
  EXPECT_EQ(agent().deviceCheckDelay(), 5);
}

// Without a console user, the check returns false before any enumeration. Once a user exists and
// nothing is plugged, it logs nbDevice=0 and launches nothing.
TEST_F(AgentTest, FirstUserCheckWaitsForARealUser) {
  users_.user.reset();
  table_.plugged = {&controller_};
  EXPECT_FALSE(agent().checkFirstConsoleUser());
  EXPECT_EQ(table_.enumerations, 0);
  users_.user = "alice";
  table_.plugged.clear();
  CapturedLog log;
  EXPECT_TRUE(agent().checkFirstConsoleUser());
  EXPECT_EQ(log.count("=== connect=0, nbDevice=0 ==="), 1);
  EXPECT_TRUE(launcher_.opened.empty());
}

// At the login window a plug-in only sets the connected state: there is no open, no launch, no
// usage report, and the settings stay as written.
TEST_F(AgentTest, PlugInAtTheLoginWindowOnlyMarksTheConnection) {
  users_.user.reset();
  writeSettings(false);
  plugIn();
  EXPECT_TRUE(agent().connected());
  EXPECT_EQ(controller_.opens, 0);
  EXPECT_TRUE(launcher_.opened.empty());
  EXPECT_EQ(launchFlag(), false);
  EXPECT_TRUE(usage_.connections.empty());
}

// An answer of 1 writes launch=true, opens and closes the controller once, launches the tool and
// reports the connection.
TEST_F(AgentTest, AnswerOneOnPlugInSetsLaunchAndStartsTheTool) {
  controller_.startupToolAnswer = 1;
  plugIn();
  EXPECT_EQ(launchFlag(), true);
  EXPECT_EQ(launcher_.opened.size(), 1u);
  EXPECT_EQ(controller_.opens, 1);
  EXPECT_EQ(controller_.closes, 1);
  EXPECT_EQ(usage_.connections, std::vector<bool>{true});
}

// An answer of 0 still launches the tool but leaves an existing launch=true. A change to another
// user removes the key and launches again.
TEST_F(AgentTest, AnswerZeroOnPlugInLeavesLaunchButOnUserChangeRemovesIt) {
  writeSettings(true);
  plugIn();
  EXPECT_EQ(launchFlag(), true);
  EXPECT_EQ(launcher_.opened.size(), 1u);

  users_.user = "bob";
  agent().consoleUserChanged();
  EXPECT_EQ(launchFlag(), std::nullopt);
  EXPECT_EQ(launcher_.opened.size(), 2u);
}

// The same user again changes nothing, and a logout launches nothing. The same user returning
// after the logout counts as new, so the launch count reaches two.
TEST_F(AgentTest, SameConsoleUserAgainDoesNothingAndLogoutForgetsTheUser) {
  table_.plugged = {&controller_};
  ASSERT_TRUE(agent().checkFirstConsoleUser());
  agent().consoleUserChanged();  // still alice
  EXPECT_EQ(launcher_.opened.size(), 1u);
  users_.user.reset();
  agent().consoleUserChanged();
  EXPECT_EQ(launcher_.opened.size(), 1u);
  users_.user = "alice";  // back after the login window: asked again
  agent().consoleUserChanged();
  EXPECT_EQ(launcher_.opened.size(), 2u);
}

// Every open fails, so no request is sent. The five attempts log five lines, and the total time
// slept is 500 ms. The outcome counts as "no", so the user change removes the key.
TEST_F(AgentTest, ExclusiveAccessGivesFiveLinesHalfASecondAndNo) {
  writeSettings(true);
  controller_.openResult = VLT_IO_EXCLUSIVE_ACCESS;
  CapturedLog log;
  users_.user = "bob";
  table_.plugged = {&controller_};
  agent().consoleUserChanged();
  EXPECT_EQ(log.count("StartupTool(): kIOReturnExclusiveAccess"), 5);
  EXPECT_EQ(clock_.slept, std::chrono::milliseconds(500));
  EXPECT_EQ(controller_.requests, 0);
  EXPECT_EQ(launchFlag(), std::nullopt);  // the answer was "no"
}

// Each failed request is followed by a close and a sleep, five times. Assigning a fresh
// FakeController keeps its address, so the table's pointer stays valid, and the first successful
// answer ends the attempts with no sleep.
TEST_F(AgentTest, FailedRequestsAreRetriedAndASuccessEndsTheAttempts) {
  controller_.requestResult = VLT_IO_ERROR;
  plugIn();
  EXPECT_EQ(controller_.requests, 5);
  EXPECT_EQ(controller_.closes, 5);
  EXPECT_EQ(clock_.sleeps, 5);

  controller_ = FakeController();
  controller_.startupToolAnswer = 1;
  clock_ = FakeClock();
  plugIn();
  EXPECT_EQ(controller_.requests, 1);
  EXPECT_EQ(clock_.sleeps, 0);
}

// The file is made writable by everyone beforehand, and after the agent writes it the mode has to
// be 0600 again.
TEST_F(AgentTest, LaunchFlagFileStaysPrivateToItsUser) {
  writeSettings(false);
  ASSERT_EQ(chmod(settingsFile_.c_str(), 0666), 0);
  controller_.startupToolAnswer = 1;
  plugIn();
  struct stat info {};
  ASSERT_EQ(stat(settingsFile_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Other keys survive.
  EXPECT_EQ(common::readSettingsDictionary(settingsFile_)->getInteger("loginitem"), 1);
}

// Removing the key for a new user must not create a settings file that did not exist.
TEST_F(AgentTest, ClearingWithoutASettingsFileCreatesNone) {
  users_.user = "bob";
  table_.plugged = {&controller_};
  agent().consoleUserChanged();
  EXPECT_FALSE(std::filesystem::exists(settingsFile_));
}

// The countdown of 5 leaves ticks 1 to 5 without a poll. Tick 6 polls, and then one poll follows
// each tick: 9 ticks give 4 polls.
TEST_F(AgentTest, PollingStartsOnTheSixthTickAfterTheLaunch) {
  plugIn();
  ticks(5);
  EXPECT_EQ(polls(), 0u);
  ticks(1);
  EXPECT_EQ(polls(), 1u);
  ticks(3);
  EXPECT_EQ(polls(), 4u);
  EXPECT_EQ(fakeEffectReads().devices.front(), controller_.ref());
}

// A removal during the countdown turns polling off. A new plug-in restarts the 5-tick countdown,
// so 6 ticks give exactly one poll.
TEST_F(AgentTest, DisconnectDuringTheCountdownStopsPollingUntilTheNextCountdown) {
  plugIn();
  ticks(3);
  unplug();
  EXPECT_EQ(agent().deviceCheckDelay(), Agent::kPollingOff);
  ticks(10);
  EXPECT_EQ(polls(), 0u);
  plugIn();
  EXPECT_EQ(agent().deviceCheckDelay(), 5);
  ticks(6);
  EXPECT_EQ(polls(), 1u);
}

// A read that fails: the controller's own answer to an open tells whether
// it is gone (then it counts as removed, even without a removal event).
TEST_F(AgentTest, FailedReadStopsPollingOnlyWhenTheControllerAnswersNoDevice) {
  // Over 15 ticks the countdown takes 5. With the no-device answer one poll happens and then the
  // agent disconnects. With the other answers polling goes on, 15 minus 5 giving 10 polls.
  struct Case {
    VLTIOReturn openAnswer;
    bool stillConnected;
    size_t polls;  // in 15 ticks: the countdown, then one a tick
  };
  for (const Case &c : {Case{kIOReturnNoDevice, false, 1}, Case{VLT_IO_SUCCESS, true, 10},
                        Case{VLT_IO_EXCLUSIVE_ACCESS, true, 10}}) {
    SCOPED_TRACE(c.openAnswer);
    // The shared reads and the usage log are reset for each case, since every case plugs in again.
    fakeEffectReads() = {};
    usage_.connections.clear();
    plugIn();
    controller_.openResult = c.openAnswer;
    fakeEffectReads().resultWithDevice = VLT_RESULT_DEVICE_FAILED;
    CapturedLog log;
    ticks(15);
    EXPECT_EQ(agent().connected(), c.stillConnected);
    EXPECT_EQ(polls(), c.polls);
    const std::vector<bool> connections =
        c.stillConnected ? std::vector<bool>{true} : std::vector<bool>{true, false};
    EXPECT_EQ(usage_.connections, connections);
    // The open result is restored before the removal, so the next case's plug-in opens normally.
    controller_.openResult = VLT_IO_SUCCESS;
    unplug();
  }
}

// While the setup utility runs, 700 ticks do nothing at all. Six ticks before and five after make
// 11 counted ticks, which is exactly when the first collection falls due in the collection test.
TEST_F(AgentTest, RunningSetupUtilityFreezesTheWholeTick) {
  plugIn();
  ticks(6);  // countdown over, one poll; collection ran never yet
  setupUtility_.isRunning = true;
  ticks(700);
  EXPECT_EQ(polls(), 1u);
  EXPECT_EQ(usage_.collections, 0);
  EXPECT_EQ(usage_.replays, 0);
  setupUtility_.isRunning = false;
  ticks(5);  // collection resumes where the counters stood
  EXPECT_EQ(polls(), 6u);
  EXPECT_EQ(usage_.collections, 1);
}

// When disconnected, the running utility does not freeze the counter: tick 601 replays once.
TEST_F(AgentTest, WhileDisconnectedTheSetupUtilityDoesNotStopTheCounters) {
  setupUtility_.isRunning = true;
  ticks(601);
  EXPECT_EQ(usage_.replays, 1);
  EXPECT_EQ(usage_.collections, 0);  // collection only while connected
}

// Collections fall on ticks 11, 21, and so on up to 601: (601 − 11) / 10 + 1 = 60, and tick 601
// also replays once.
TEST_F(AgentTest, CollectionEveryTenTicksAndReplayEverySixHundred) {
  table_.plugged = {&controller_};
  agent().checkFirstConsoleUser();
  ticks(10);
  EXPECT_EQ(usage_.collections, 0);
  ticks(1);  // tick 11
  EXPECT_EQ(usage_.collections, 1);
  ticks(590);  // tick 601
  EXPECT_EQ(usage_.replays, 1);
  EXPECT_EQ(usage_.collections, 60);
}

// Waking enumerates once but neither connects, launches nor writes settings, even with an answer
// of 1 available.
TEST_F(AgentTest, WakeRefreshesTheTableOnly) {
  writeSettings(std::nullopt);
  table_.plugged = {&controller_};
  controller_.startupToolAnswer = 1;
  agent().poweredOn();
  EXPECT_EQ(table_.enumerations, 1);
  EXPECT_EQ(launchFlag(), std::nullopt);
  EXPECT_TRUE(launcher_.opened.empty());
  EXPECT_FALSE(agent().connected());
}

// A removal clears the connected state and reports false after the earlier true.
TEST_F(AgentTest, RemovalReportsTheDisconnection) {
  plugIn();
  unplug();
  EXPECT_FALSE(agent().connected());
  EXPECT_EQ(usage_.connections, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace luma::agent
