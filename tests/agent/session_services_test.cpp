// The session services on this machine: process list, console user without
// logind, autostart folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include <unistd.h>

#include "platform/autostart.h"
#include "platform/console_session.h"
#include "platform/power_events.h"
#include "platform/running_processes.h"

namespace luma::platform {
namespace {

TEST(RunningProcessesTest, ListsThisProcessWithItsExecutableAndArguments) {
  char self[4096] = {};
  // readlink writes no terminating NUL. Reading at most sizeof self - 1 bytes into a zeroed array
  // keeps the result terminated.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  bool found = false;
  for (const RunningProcess &process : runningProcesses()) {
    if (process.pid != getpid()) continue;
    found = true;
    EXPECT_EQ(process.executable, self);
    ASSERT_FALSE(process.commandLine.empty());
  }
  EXPECT_TRUE(found);
}

TEST(RunningProcessesTest, ExecutableFallsBackToAnAbsoluteFirstWord) {
  // The recorded executable wins when it is non-empty. Otherwise the first command-line word is
  // used, but only if it is absolute. A relative first word or an empty command line gives "".
  EXPECT_EQ(executableOf({1, "/bin/a", {"/bin/b"}}), "/bin/a");
  EXPECT_EQ(executableOf({1, "", {"/bin/b", "x"}}), "/bin/b");
  EXPECT_EQ(executableOf({1, "", {"b"}}), "");
  EXPECT_EQ(executableOf({1, "", {}}), "");
}

TEST(ConsoleSessionTest, WithoutLogindTheRunningUserIsAtTheConsole) {
  // The test is skipped where logind runs. Without logind, the running user must be the console
  // user, and makePowerEvents must return null.
  if (logindRunning()) GTEST_SKIP() << "logind runs here";
  const std::string me = userNameOf(getuid());
  EXPECT_EQ(makeConsoleUserMonitor()->currentUser(), me);
  const std::optional<OwnSession> own = ownLoginSession();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->userName, me);
  EXPECT_EQ(own->onConsole, true);
  EXPECT_EQ(makePowerEvents([](PowerEvents::Event) {}), nullptr);
}

TEST(AutostartTest, FolderFollowsAnAbsoluteXdgConfigHomeOnly) {
  const char *home = std::getenv("HOME");
  ASSERT_NE(home, nullptr);
  const char *old = std::getenv("XDG_CONFIG_HOME");
  // The old value is kept so it can be put back at the end. If the variable was unset, it stays
  // unset after the unsetenv below.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(autostartDirectory(), "/cfg/autostart");
  // A relative value is ignored, and the folder falls back to $HOME/.config/autostart, the same as
  // when the variable is unset.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(autostartDirectory(), std::string(home) + "/.config/autostart");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(autostartDirectory(), std::string(home) + "/.config/autostart");
  if (saved) setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
}

}  // namespace
}  // namespace luma::platform
