// Several processes listening for plug events in one test bed: each one
// hears every event, as each process with its own netlink socket does
// under udev. Two copies of one program open their event sockets under the
// same descriptor number, which is what a program and the tool it starts
// do.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "emulator/testbed/test_bed.h"
#include "tests/support/temp_folder.h"

extern char **environ;

namespace {

using namespace std::chrono_literals;

// A listener whose output goes to a file; killed by the destructor.
class Listener {
 public:
  explicit Listener(const std::string &output) : output_(output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char program[] = LUMA_HOTPLUG_LISTENER;
    char *argv[] = {program, nullptr};
    if (posix_spawn(&pid_, program, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Listener() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  std::string lines() const {
    std::ifstream in(output_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Whether the output became `expected` within `timeout`.
  bool saw(const std::string &expected, std::chrono::milliseconds timeout) const {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
      if (lines() == expected) return true;
      std::this_thread::sleep_for(20ms);
    }
    return lines() == expected;
  }
  bool started() const { return pid_ > 0; }

 private:
  std::string output_;
  pid_t pid_ = -1;
};

TEST(TestBedListeners, EveryListeningProcessHearsEveryPlugEvent) {
  luma::emulator::TestBed bed;
  ASSERT_TRUE(bed.valid()) << bed.error();
  luma::test::TempFolder folder;
  Listener first(folder.path() + "/first");
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(first.saw("ready\n", 15s));
  // Starts after the first one is listening, like a tool the agent starts.
  Listener second(folder.path() + "/second");
  ASSERT_TRUE(second.started());
  ASSERT_TRUE(second.saw("ready\n", 15s));

  for (int round = 0; round < 2; ++round) {
    const int controller = bed.plug();
    ASSERT_GT(controller, 0);
    const std::string arrived = round == 0 ? "ready\narrived\n" : "ready\narrived\nleft\narrived\n";
    EXPECT_TRUE(first.saw(arrived, 15s)) << "round " << round << ": " << first.lines();
    EXPECT_TRUE(second.saw(arrived, 15s)) << "round " << round << ": " << second.lines();
    ASSERT_TRUE(bed.unplug(controller));
    EXPECT_TRUE(first.saw(arrived + "left\n", 15s)) << first.lines();
    EXPECT_TRUE(second.saw(arrived + "left\n", 15s)) << second.lines();
  }
}

}  // namespace
