// Child processes: captured output and exit codes, detached programs.
#include "platform/process.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace luma::platform {
namespace {

using luma::test::TempFolder;

// Each case pairs argv with the expected output and status. "echo" has no slash, so it must be
// found through PATH. The third case shows that output written before a nonzero exit is still
// captured. The last shell kills itself with a signal, so there is no exit code and -1 is
// expected.
TEST(RunAndCapture, ReadsOutputAndExitCode) {
  const struct {
    std::vector<std::string> argv;
    std::string output;
    int status;
  } cases[] = {
      {{"/bin/echo", "hello", "world"}, "hello world\n", 0},
      {{"echo", "from PATH"}, "from PATH\n", 0},
      {{"/bin/sh", "-c", "printf partial; exit 3"}, "partial", 3},
      {{"/bin/sh", "-c", "kill -KILL $$"}, "", -1},
  };
  for (const auto &c : cases) {
    const auto result = runAndCapture(c.argv);
    ASSERT_TRUE(result.has_value()) << c.argv[0];
    EXPECT_EQ(result->standardOutput, c.output) << c.argv.back();
    EXPECT_EQ(result->exitStatus, c.status) << c.argv.back();
  }
}

// 300000 bytes is more than a Linux pipe buffer holds, so the child blocks on a full pipe unless
// the parent reads while the child runs.
TEST(RunAndCapture, OutputLargerThanThePipe) {
  const auto result = runAndCapture({"head", "-c", "300000", "/dev/zero"});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->standardOutput.size(), 300000u);
  EXPECT_EQ(result->exitStatus, 0);
}

// An empty argv fails like a missing program: no result, not a result with an error status.
TEST(RunAndCapture, ProgramsThatCannotStart) {
  EXPECT_EQ(runAndCapture({"/nonexistent/program"}), std::nullopt);
  EXPECT_EQ(runAndCapture({"luma-no-such-program"}), std::nullopt);
  EXPECT_EQ(runAndCapture({}), std::nullopt);
}

// Polls every 10 ms for at most 500 tries, about 5 s, because the detached program runs on its own
// schedule. It returns the whole content at the first successful open and nullopt if the file
// never appears.
std::optional<std::string> waitForFile(const std::string &path) {
  for (int tries = 0; tries < 500; ++tries) {
    std::ifstream in(path);
    if (in) {
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// The program reports its pid, its session and where its stdin points.
TEST(SpawnDetached, RunsInItsOwnSessionAndLeavesNoChild) {
  TempFolder folder;
  const std::string out = folder / "report";
  // "sh" fills $0 and out becomes $1. The report is written to "$1.tmp" and then renamed, so
  // waitForFile never opens a half-written file. Field 6 of /proc/PID/stat is the session id, so
  // it equals the pid only when the shell leads its own session.
  const auto pid = spawnDetached({"/bin/sh", "-c",
                                  "{ echo $$; cut -d' ' -f6 /proc/$$/stat; readlink /proc/$$/fd/0;"
                                  " readlink /proc/$$/fd/2; } > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"",
                                  "sh", out});
  ASSERT_TRUE(pid.has_value());
  const auto report = waitForFile(out);
  ASSERT_TRUE(report.has_value()) << "the program did not run";
  const std::string id = std::to_string(*pid);
  EXPECT_EQ(*report, id + "\n" + id + "\n/dev/null\n/dev/null\n");
  // waitpid(-1, WNOHANG) fails with ECHILD only when the test process has no children at all, so
  // no intermediate fork is left either.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "neither the program nor a helper is our child";
}

TEST(SpawnDetached, ProgramThatCannotStart) {
  EXPECT_EQ(spawnDetached({"/nonexistent/program"}), std::nullopt);
  EXPECT_EQ(spawnDetached({"luma-no-such-program"}), std::nullopt);
  // Failed spawns must also leave no child to reap.
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

}  // namespace
}  // namespace luma::platform
