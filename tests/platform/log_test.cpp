// Log lines captured through the sink, also from several threads.
#include "log.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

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

}  // namespace
}  // namespace luma::platform
