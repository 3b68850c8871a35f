// The HID connection's own rules, without a device: one open connection per
// process, closing, a failed start, report type names.
#include "common/image_hid/HidUtil.h"

#include <gtest/gtest.h>

#include <mutex>

#include "common/image_hid/MessageLoop.h"
#include "platform/log.h"
#include "tests/common/image_hid/recording_handler.h"

namespace luma::imagetool {
namespace {

// Knows no device and never has events.
class SilentWatcher : public platform::HidDeviceWatcher {
 public:
  // Every override does nothing or returns an empty value: no descriptor, no events and a count of
  // 0 devices.
  void reportPresent() override {}
  int fd() const override { return -1; }
  void dispatch() override {}
  size_t deviceCount() const override { return 0; }
};

// Ignores its three arguments and hands back a new SilentWatcher on each call, so a connection
// built with it opens but never sees a device.
HidUtil::WatcherFactory silentWatchers() {
  return [](uint16_t, uint16_t, platform::HidDeviceWatcher::Events) {
    return std::make_unique<SilentWatcher>();
  };
}

class HidUtilRules : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts by routing log output into `log`, and the lock serialises sink calls with
    // each other.
    platform::setLogSink([this](const std::string &line) {
      std::lock_guard<std::mutex> lock(logMutex);
      log.push_back(line);
    });
  }
  // Resetting the sink to null stops later log lines from reaching this fixture's vector after the
  // fixture is destroyed.
  void TearDown() override { platform::setLogSink(nullptr); }

  MessageLoop loop;
  test::RecordingHandler first, second;
  std::mutex logMutex;
  std::vector<std::string> log;
  // A zero-filled 64-byte report for the send tests.
  const std::array<uint8_t, 64> report{};
};

// Only the first open claims the process-wide instance. The second HidUtil keeps no handler and
// model index 0, and closing it leaves the first one's claim in place.
TEST_F(HidUtilRules, ASecondOpenLeavesTheFirstConnectionAlone) {
  HidUtil one(loop.thread(), silentWatchers());
  HidUtil two(loop.thread(), silentWatchers());
  one.open(&first);
  two.open(&second);
  EXPECT_EQ(HidUtil::instance(), &one);
  EXPECT_EQ(one.handler(), &first);
  EXPECT_EQ(one.modelIndex(), 1);
  EXPECT_EQ(two.handler(), nullptr);
  EXPECT_EQ(two.modelIndex(), 0);
  two.close();
  EXPECT_EQ(HidUtil::instance(), &one);
  one.close();
  EXPECT_EQ(HidUtil::instance(), nullptr);
}

// A second close does nothing and logs nothing. After close, the handler, model index and input
// length all read as zero or null.
TEST_F(HidUtilRules, ClosingTwiceIsHarmless) {
  HidUtil hid(loop.thread(), silentWatchers());
  hid.open(&first);
  hid.close();
  hid.close();
  EXPECT_EQ(HidUtil::instance(), nullptr);
  EXPECT_EQ(hid.handler(), nullptr);
  EXPECT_EQ(hid.modelIndex(), 0);
  EXPECT_EQ(hid.inputLength(), 0u);
  EXPECT_TRUE(log.empty());
}

// A factory that returns a null watcher makes the start fail. The connection still becomes the
// instance, registers no descriptor with the loop, delivers no events to the handler over 10 ms
// and logs exactly one line.
TEST_F(HidUtilRules, AFailedStartIsLoggedAndTheToolRunsOn) {
  HidUtil hid(loop.thread(), [](uint16_t, uint16_t, platform::HidDeviceWatcher::Events) {
    return std::unique_ptr<platform::HidDeviceWatcher>();
  });
  hid.open(&first);
  EXPECT_EQ(HidUtil::instance(), &hid);
  EXPECT_EQ(loop.watchedFds(), 0u);
  loop.runFor(std::chrono::milliseconds(10));
  EXPECT_TRUE(first.events.empty());
  EXPECT_EQ(log, std::vector<std::string>{"IOHIDManagerOpen failed."});
}

// Sending before open returns quietly. Once open, with no device found, the send is logged as
// failed.
TEST_F(HidUtilRules, SendingWithoutADevice) {
  HidUtil hid(loop.thread(), silentWatchers());
  hid.sendReport(report);  // not open: nothing at all
  EXPECT_TRUE(log.empty());
  hid.open(&first);
  hid.sendReport(report);  // open, no device yet
  EXPECT_EQ(log, std::vector<std::string>{"IOHIDDeviceSetReport failed."});
}

// Types 0 to 2 have names, and any other value, negative ones included, maps to the same fallback
// name.
TEST(HidUtilNames, ReportTypes) {
  const std::pair<int, const char *> cases[] = {
      {0, "INPUT"}, {1, "OUTPUT"}, {2, "FEATURE"}, {3, "DUH"}, {-1, "DUH"}};
  for (const auto &[type, name] : cases) {
    EXPECT_STREQ(HidUtil::reportTypeName(type), name) << type;
  }
}

}  // namespace
}  // namespace luma::imagetool
