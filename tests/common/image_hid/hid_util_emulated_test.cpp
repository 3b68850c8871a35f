// The HID connection against the emulated controller: enumeration, arrival
// and removal, reports both ways, and sending while the device goes away.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "common/image_hid/HidUtil.h"
#include "common/image_hid/MessageLoop.h"
#include "emulator/testbed/hid_peer_testbed.h"
#include "emulator/testbed/test_bed.h"
#include "platform/log.h"
#include "tests/common/image_hid/recording_handler.h"
#include "tests/emulator/picture_fixture.h"

namespace luma::imagetool {
namespace {

using namespace std::chrono_literals;
using emulator::HidReport;

class HidUtilEmulated : public ::testing::Test {
 protected:
  // How long an awaited event may take on a busy machine.
  static constexpr std::chrono::seconds kDeadline{15};

  void SetUp() override {
    ASSERT_TRUE(bed.valid()) << bed.error();
    emulator::addHidPeers(bed);
    platform::setLogSink([this](const std::string &line) {
      std::lock_guard<std::mutex> lock(logMutex);
      log.push_back(line);
    });
  }

  void TearDown() override {
    hid.reset();
    platform::setLogSink(nullptr);
  }

  int plugAndOpen() {
    const int n = bed.plug();
    hid->open(&handler);
    EXPECT_TRUE(waitFor("added", 1));
    return n;
  }

  bool waitFor(const std::string &event, long times) {
    return loop.runUntil([&] { return handler.count(event) >= times; }, kDeadline);
  }

  bool waitForReports(size_t count) {
    return loop.runUntil([&] { return handler.reports.size() >= count; }, kDeadline);
  }

  long logged(const std::string &line) {
    std::lock_guard<std::mutex> lock(logMutex);
    return std::count(log.begin(), log.end(), line);
  }

  bool loggedStarting(const std::string &start) {
    std::lock_guard<std::mutex> lock(logMutex);
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string &l) { return l.find(start) != std::string::npos; });
  }

  std::vector<uint8_t> codes(size_t from = 0) const {
    std::vector<uint8_t> out;
    for (size_t i = from; i < handler.reports.size(); ++i) {
      out.push_back(handler.reports[i].size() > 1 ? handler.reports[i][1] : 0);
    }
    return out;
  }

  // Declared first, so it ends last: the connection and its reader go
  // before the emulated device does.
  emulator::TestBed bed;
  MessageLoop loop;
  test::RecordingHandler handler;
  std::shared_ptr<HidUtil> hid = std::make_shared<HidUtil>(loop.thread());
  std::mutex logMutex;
  std::vector<std::string> log;
};

TEST_F(HidUtilEmulated, APresentDeviceIsReportedAfterOpen) {
  bed.plug();
  hid->open(&handler);
  EXPECT_TRUE(handler.events.empty());  // reported from the loop, not in open
  ASSERT_TRUE(waitFor("added", 1));
  loop.runFor(50ms);
  EXPECT_EQ(handler.events, std::vector<std::string>{"added"});
  EXPECT_EQ(logged("Device added: count: 1"), 1);
}

TEST_F(HidUtilEmulated, ArrivalsAndRemovalsAreReported) {
  const int other = bed.plugForeign(0x1234, 0x5678);
  hid->open(&handler);
  loop.runFor(50ms);
  EXPECT_TRUE(handler.events.empty());

  const int n = bed.plug();
  ASSERT_TRUE(waitFor("added", 1));
  ASSERT_TRUE(bed.unplug(n));
  ASSERT_TRUE(waitFor("removed", 1));
  EXPECT_EQ(logged("Device removed: count: 0"), 1);
  ASSERT_TRUE(bed.unplug(other));  // not the controller: no event
  loop.runFor(50ms);
  EXPECT_EQ(handler.events, (std::vector<std::string>{"added", "removed"}));

  // Reports go to the controller that came back.
  const int again = bed.plug();
  ASSERT_TRUE(waitFor("added", 2));
  hid->sendReport(test::startDeleteReport());
  ASSERT_TRUE(waitForReports(2));
  EXPECT_EQ(emulator::hidPeer(bed, again)->receivedReports().size(), 1u);
}

// With two controllers, the one added last takes the reports, and the
// removal of either is reported.
TEST_F(HidUtilEmulated, TheLastAddedOfTwoControllersTakesTheReports) {
  const int first = bed.plug();
  const int second = bed.plug();
  hid->open(&handler);
  ASSERT_TRUE(waitFor("added", 2));
  EXPECT_EQ(logged("Device added: count: 2"), 1);
  ASSERT_TRUE(bed.unplug(first));
  ASSERT_TRUE(waitFor("removed", 1));
  EXPECT_EQ(logged("Device removed: count: 1"), 1);
  hid->sendReport(test::startDeleteReport());
  ASSERT_TRUE(waitForReports(2));
  EXPECT_EQ(emulator::hidPeer(bed, second)->receivedReports().size(), 1u);
}

TEST_F(HidUtilEmulated, TheStartReportIsAcknowledgedTwice) {
  const int n = plugAndOpen();
  hid->sendReport(test::startTransferReport(0x012345));
  ASSERT_TRUE(waitForReports(2));
  EXPECT_EQ(codes(), (std::vector<uint8_t>{0xD8, 0xD8}));
  EXPECT_EQ(handler.reports[0].size(), 64u);
  // On the wire: report ID 0, then the 64-byte report.
  const auto written = emulator::hidPeer(bed, n)->receivedReports();
  ASSERT_EQ(written.size(), 1u);
  ASSERT_EQ(written[0].size(), 65u);
  const std::vector<uint8_t> head(written[0].begin(), written[0].begin() + 7);
  EXPECT_EQ(head, (std::vector<uint8_t>{0x00, 0x00, 0xD0, 0x01, 0x45, 0x23, 0x01}));
  EXPECT_TRUE(loggedStarting("reportType=INPUT reportID=0 reportLength=64: "));
}

// A slow controller takes each report late, and answers late.
TEST_F(HidUtilEmulated, ASlowControllerHoldsTheSenderAndAnswersLate) {
  const int n = plugAndOpen();
  emulator::HidPeerControls controls;
  controls.writeDelay = 40ms;
  controls.replyDelay = 60ms;
  emulator::hidPeer(bed, n)->setControls(controls);
  const auto start = std::chrono::steady_clock::now();
  hid->sendReport(test::startTransferReport(1000));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
  ASSERT_TRUE(waitForReports(2));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
  EXPECT_EQ(codes(), (std::vector<uint8_t>{0xD8, 0xD8}));
}

TEST_F(HidUtilEmulated, APictureSentFromAnotherThreadArrivesWhole) {
  const int n = plugAndOpen();
  const std::vector<uint8_t> picture = test::encodeJpeg(240, 240);
  hid->sendReport(test::startTransferReport(static_cast<uint32_t>(picture.size())));
  ASSERT_TRUE(waitForReports(2));
  std::thread sender([hid = hid, &picture] {
    for (const HidReport &packet : test::dataReports(picture)) hid->sendReport(packet);
  });
  const bool answered = waitForReports(4);
  sender.join();
  ASSERT_TRUE(answered);
  EXPECT_EQ(codes(2), (std::vector<uint8_t>{0xDC, 0xDC}));
  EXPECT_EQ(emulator::hidPeer(bed, n)->storedPicture(), picture);
}

TEST_F(HidUtilEmulated, InputReportsAreCappedAt64Bytes) {
  const int n = plugAndOpen();
  std::vector<uint8_t> longReport(80);
  for (size_t i = 0; i < longReport.size(); ++i) longReport[i] = static_cast<uint8_t>(i);
  emulator::hidPeerAddOn(bed, n)->sendInputReport(std::vector<uint8_t>(10, 0xD8));
  emulator::hidPeerAddOn(bed, n)->sendInputReport(longReport);
  ASSERT_TRUE(waitForReports(2));
  EXPECT_EQ(handler.reports[0].size(), 10u);
  EXPECT_EQ(handler.reports[1], std::vector<uint8_t>(longReport.begin(), longReport.begin() + 64));
  EXPECT_TRUE(loggedStarting("reportType=INPUT reportID=0 reportLength=80: "));
}

// Sends the same report over and over on a thread of its own, like the
// tool's sending thread, until stopped.
class BusySender {
 public:
  explicit BusySender(std::shared_ptr<HidUtil> hid)
      : thread_([this, hid = std::move(hid)] {
          const HidReport report = emulator::makeHidReport(0xD9);
          while (!stop_) {
            hid->sendReport(report);
            ++sent_;
          }
        }) {}
  ~BusySender() { stop(); }

  // Lets `loop` run until this has sent `count` more reports.
  void sendMore(MessageLoop &loop, int count) {
    const int from = sent_;
    loop.runUntil([&] { return sent_ >= from + count; });
  }
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<int> sent_{0};
  std::thread thread_;
};

// A thread keeps sending while the device is pulled out; every report after
// the removal fails and is logged, none meets a closed device.
TEST_F(HidUtilEmulated, SendingWhileTheDeviceIsRemoved) {
  for (int round = 1; round <= 3; ++round) {
    const int n = round == 1 ? plugAndOpen() : bed.plug();
    if (round > 1) {
      ASSERT_TRUE(waitFor("added", round));
    }
    BusySender sender(hid);
    sender.sendMore(loop, 20);
    ASSERT_TRUE(bed.unplug(n));
    ASSERT_TRUE(waitFor("removed", round));
    sender.sendMore(loop, 20);
  }
  EXPECT_GT(logged("IOHIDDeviceSetReport failed."), 0);
}

TEST_F(HidUtilEmulated, ClosingWhileAThreadSends) {
  plugAndOpen();
  BusySender sender(hid);
  sender.sendMore(loop, 20);
  hid->close();
  // A send that was under way when the close began may fail; after it the
  // sender is no longer the connection, so nothing is sent or logged.
  const long failedAtClose = logged("IOHIDDeviceSetReport failed.");
  EXPECT_LE(failedAtClose, 1);
  sender.sendMore(loop, 20);
  sender.stop();
  EXPECT_EQ(HidUtil::instance(), nullptr);
  EXPECT_EQ(logged("IOHIDDeviceSetReport failed."), failedAtClose);
}

TEST_F(HidUtilEmulated, TheControllerVanishesInTheMiddleOfATransfer) {
  const int n = plugAndOpen();
  const std::shared_ptr<emulator::HidPeer> peer = emulator::hidPeer(bed, n);
  emulator::HidPeerControls controls;
  controls.unplugAtDataReport = 5;
  peer->setControls(controls);
  const std::vector<uint8_t> picture = test::encodeJpeg(240, 240);
  hid->sendReport(test::startTransferReport(static_cast<uint32_t>(picture.size())));
  ASSERT_TRUE(waitForReports(2));
  std::thread sender([hid = hid, &picture] {
    for (const HidReport &packet : test::dataReports(picture)) hid->sendReport(packet);
  });
  const bool removed = waitFor("removed", 1);
  sender.join();
  ASSERT_TRUE(removed);
  loop.runFor(50ms);
  EXPECT_EQ(handler.reports.size(), 2u);  // no result reports
  EXPECT_FALSE(peer->storedPicture().has_value());
  EXPECT_GT(logged("IOHIDDeviceSetReport failed."), 0);
}

}  // namespace
}  // namespace luma::imagetool
