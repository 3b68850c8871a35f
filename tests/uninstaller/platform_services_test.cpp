// The uninstaller's system services: a program run as administrator through
// a stand-in pkexec on PATH, and the restart request sent to a recording
// stand-in of logind on a private system bus.
#include <cerrno>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/admin_runner.h"
#include "platform/system_restart.h"
#include "tests/uninstaller/test_support.h"

namespace luma::platform {
namespace {

using uninstaller::testing::PrivateSystemBus;
using uninstaller::testing::ScopedEnvironment;
using uninstaller::testing::TempFolder;
using uninstaller::testing::writeFile;
using Outcome = AdminRunResult::Outcome;

// A PATH whose pkexec records its arguments, then either answers
// $PKEXEC_ANSWER (as when the user refuses) or runs the program.
class StandInPkexec : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(bin() + "/pkexec",
              "#!/bin/sh\necho \"$@\" >> '" + record() +
                  "'\n"
                  "[ -n \"${PKEXEC_ANSWER:-}\" ] && exit \"$PKEXEC_ANSWER\"\nexec \"$@\"\n",
              0755);
    writeFile(program(),
              "#!/bin/sh\necho ran >> '" + folder.path() + "/ran'\necho \"report $1\"\nexit \"$1\"\n",
              0755);
  }
  std::string bin() const { return folder.path() + "/bin"; }
  std::string record() const { return folder.path() + "/pkexec-calls"; }
  std::string program() const { return folder.path() + "/prog.sh"; }
  std::string read(const std::string &name) const {
    std::ifstream in(folder.path() + "/" + name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  TempFolder folder;
  ScopedEnvironment path{"PATH", (bin() + ":/usr/bin:/bin").c_str()};
};

struct RunCase {
  const char *name;
  // false starts the program directly, so pkexec-calls stays empty.
  bool elevate;
  const char *pkexecAnswer;  // null: the stand-in runs the program
  const char *exitCode;
  Outcome outcome;
  int code;
  bool programRan;
};

class RunCases : public StandInPkexec, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunCases, AnswerTheOutcome) {
  const RunCase &c = GetParam();
  ScopedEnvironment answer("PKEXEC_ANSWER", c.pkexecAnswer);
  const AdminRunResult result = PkexecRunner(c.elevate).run({program(), c.exitCode});
  EXPECT_EQ(result.outcome, c.outcome);
  // The exit code is compared only for kExited. The refused rows name the pkexec code, but it is
  // not checked.
  if (c.outcome == Outcome::kExited) {
    EXPECT_EQ(result.exitCode, c.code);
  }
  EXPECT_EQ(read("ran"), c.programRan ? "ran\n" : "");
  // The program's standard output comes back in result.output only when the program ran.
  EXPECT_EQ(result.output, c.programRan ? std::string("report ") + c.exitCode + "\n" : "");
  EXPECT_EQ(read("pkexec-calls"), c.elevate ? program() + " " + c.exitCode + "\n" : std::string());
}

// Traced: pkexec answers 126 and 127 both give kRefused and the program never runs. "Direct" exits
// 5 without any pkexec record.
INSTANTIATE_TEST_SUITE_P(
    Pkexec, RunCases,
    ::testing::Values(RunCase{"Elevated", true, nullptr, "0", Outcome::kExited, 0, true},
                      RunCase{"ElevatedOwnCode", true, nullptr, "7", Outcome::kExited, 7, true},
                      RunCase{"Dismissed", true, "126", "0", Outcome::kRefused, 126, false},
                      RunCase{"NotAuthorised", true, "127", "0", Outcome::kRefused, 127, false},
                      RunCase{"Direct", false, nullptr, "5", Outcome::kExited, 5, true}),
    [](const ::testing::TestParamInfo<RunCase> &info) { return std::string(info.param.name); });

TEST_F(StandInPkexec, MissingProgramOrPkexecIsNotStarted) {
  // A missing program run directly, and an elevated run with no pkexec on PATH, both give
  // kNotStarted, and nothing runs.
  EXPECT_EQ(PkexecRunner(false).run({folder.path() + "/missing.sh"}).outcome, Outcome::kNotStarted);
  ScopedEnvironment noPkexec("PATH", folder.path().c_str());
  EXPECT_EQ(PkexecRunner(true).run({program(), "0"}).outcome, Outcome::kNotStarted);
  EXPECT_EQ(read("ran"), "");
}

// More than a pipe holds: read while the program writes, not after it ends.
TEST_F(StandInPkexec, ALongOutputArrivesWhole) {
  // Writes 300000 bytes of "x" and then exits 3. Both the whole output and the exit code must come
  // back.
  writeFile(program(), "#!/bin/sh\nhead -c 300000 /dev/zero | tr '\\0' x\nexit 3\n", 0755);
  const AdminRunResult result = PkexecRunner(true).run({program()});
  EXPECT_EQ(result.outcome, Outcome::kExited);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.output, std::string(300000, 'x'));
}

TEST_F(StandInPkexec, AProgramKilledBySignalDied) {
  // The script kills its own shell with SIGKILL, so there is no exit code to report.
  writeFile(program(), "#!/bin/sh\nkill -KILL $$\n", 0755);
  EXPECT_EQ(PkexecRunner(true).run({program()}).outcome, Outcome::kDied);
}

// The restart request never leaves the private bus.
class RestartRequest : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(RestartRequest, ReachesLogindAsAnInteractiveReboot) {
  PrivateSystemBus bus(folder.path(), PrivateSystemBus::Logind::kAnswering);
  ASSERT_TRUE(bus.ready());
  // DBUS_SYSTEM_BUS_ADDRESS points the requester at the private bus, so the real machine is never
  // asked to reboot.
  ScopedEnvironment address("DBUS_SYSTEM_BUS_ADDRESS", bus.address().c_str());
  const RestartRequestResult result = LogindRestartRequester().requestRestart();
  EXPECT_EQ(result.failure, RestartRequestResult::Failure::kNone);
  // Exactly one Reboot call is recorded, with interactive set and interactive authorisation
  // allowed on the message.
  EXPECT_EQ(bus.rebootCalls(),
            std::vector<std::string>{"Reboot interactive=1 allow-interactive-authorization=1"});
}

TEST_F(RestartRequest, ARefusalIsASendFailureWithItsErrorNumber) {
  PrivateSystemBus bus(folder.path(), PrivateSystemBus::Logind::kDenying);
  ASSERT_TRUE(bus.ready());
  ScopedEnvironment address("DBUS_SYSTEM_BUS_ADDRESS", bus.address().c_str());
  const RestartRequestResult result = LogindRestartRequester().requestRestart();
  EXPECT_EQ(result.failure, RestartRequestResult::Failure::kSendFailed);
  EXPECT_EQ(result.error, -EACCES);
  EXPECT_EQ(bus.rebootCalls().size(), 1u);
}

TEST_F(RestartRequest, WithoutLogindOnTheBusTheSendFails) {
  PrivateSystemBus bus(folder.path(), PrivateSystemBus::Logind::kNone);
  ASSERT_TRUE(bus.ready());
  ScopedEnvironment address("DBUS_SYSTEM_BUS_ADDRESS", bus.address().c_str());
  const RestartRequestResult result = LogindRestartRequester().requestRestart();
  EXPECT_EQ(result.failure, RestartRequestResult::Failure::kSendFailed);
  // Nobody owns the logind name, so sending fails with some negative error number.
  EXPECT_LT(result.error, 0);
}

TEST_F(RestartRequest, WithoutABusNothingIsSent) {
  // This address names a socket that does not exist, so the connection fails before any message is
  // built, giving kNoBus.
  const std::string nowhere = "unix:path=" + folder.path() + "/no-bus";
  ScopedEnvironment address("DBUS_SYSTEM_BUS_ADDRESS", nowhere.c_str());
  EXPECT_EQ(LogindRestartRequester().requestRestart().failure,
            RestartRequestResult::Failure::kNoBus);
}

}  // namespace
}  // namespace luma::platform
