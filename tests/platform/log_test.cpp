// Log lines captured through the sink, also from several threads; what a
// terminal on stderr shows.
#include "platform/log.h"

#include <atomic>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace luma::platform {
namespace {

TEST(Log, FormatsIntoOneLine) {
  std::vector<std::string> lines;
  setLogSink([&](const std::string &line) { lines.push_back(line); });
  logf("VLT_SetUSBInputAudio(%u, %u) = %d", 0u, 5u, 100);
  const std::string longText(5000, 'x');
  logf("%s!", longText.c_str());
  logLine("plain");
  setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "VLT_SetUSBInputAudio(0, 5) = 100");
  EXPECT_EQ(lines[1], longText + "!");
  EXPECT_EQ(lines[2], "plain");
}

TEST(Log, SinkIsSafeAcrossThreads) {
  std::atomic<int> first{0};
  std::atomic<int> second{0};
  setLogSink([&](const std::string &) { ++first; });
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([] {
      for (int i = 0; i < 1000; ++i) logf("line %d", i);
    });
  }
  setLogSink([&](const std::string &) { ++second; });
  for (std::thread &writer : writers) writer.join();
  setLogSink(nullptr);
  EXPECT_EQ(first + second, 4000);
}

// Runs logLine in a child whose stderr is `stderrFd` and returns what the
// other end `readFd` received until the child ended.
std::string stderrOfChildLogging(int stderrFd, int readFd) {
  const pid_t child = fork();
  if (child == 0) {
    dup2(stderrFd, STDERR_FILENO);
    logLine("Device Request:bRequest=0x3");
    _exit(0);
  }
  close(stderrFd);
  int status = 0;
  waitpid(child, &status, 0);
  std::string received;
  char buffer[256];
  // Until end of file (pipe) or EIO (terminal whose other side closed).
  pollfd ready{readFd, POLLIN, 0};
  while (poll(&ready, 1, 1000) > 0) {
    const ssize_t n = read(readFd, buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, static_cast<size_t>(n));
  }
  close(readFd);
  return received;
}

TEST(Log, StderrGetsTheLineOnlyWhenItIsATerminal) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  const std::string shown = stderrOfChildLogging(terminal, master);
  // Date, time with milliseconds, program[pid], the message.
  const std::regex line(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \S+\[\d+\] )"
                        R"(Device Request:bRequest=0x3\r?\n)");
  EXPECT_TRUE(std::regex_match(shown, line)) << shown;

  int pipeFds[2];
  ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
  EXPECT_EQ(stderrOfChildLogging(pipeFds[1], pipeFds[0]), "") << "a pipe on stderr gets nothing";
}

}  // namespace
}  // namespace luma::platform
