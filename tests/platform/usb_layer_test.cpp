// The libusb layer against controllers on the emulated bus.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "emulator/testbed/test_bed.h"
#include "platform/usb.h"
#include "protocol/usb_identity.h"

namespace luma {
namespace {

using emulator::LoggedRequest;
using emulator::TestBed;
using platform::enumerateUsbDevices;
using platform::UsbDeviceRef;
using platform::UsbHotplugMonitor;

// Return codes are ignored, so an id that cannot be read comes back as 0.
std::pair<uint16_t, uint16_t> ids(const UsbDeviceRef &d) {
  uint16_t vid = 0, pid = 0;
  d->vendorId(vid);
  d->productId(pid);
  return {vid, pid};
}

// Keeps only devices with the controller's vendor and product id, in enumeration order.
std::vector<UsbDeviceRef> controllers() {
  std::vector<UsbDeviceRef> out;
  for (auto &d : enumerateUsbDevices())
    if (ids(d) == std::pair(protocol::kVendorId, protocol::kProductId)) out.push_back(d);
  return out;
}

class UsbLayerTest : public ::testing::Test {
 protected:
  // Every test starts with one controller plugged. n is its test-bed number and is positive on
  // success.
  void SetUp() override {
    ASSERT_TRUE(bed.valid()) << bed.error();
    n = bed.plug();
    ASSERT_GT(n, 0) << bed.error();
  }

  // Marks a failure without stopping when the count is not exactly one. It returns null only when
  // there is none, so the callers' ASSERT_TRUE stops them.
  UsbDeviceRef only() {
    auto all = controllers();
    EXPECT_EQ(all.size(), 1u);
    return all.empty() ? nullptr : all[0];
  }

  TestBed bed;
  int n = 0;
};

TEST_F(UsbLayerTest, ListsControllersAndOtherDevicesWithTheirPorts) {
  // Plugging in this order puts the first controller, the foreign device and the second controller
  // on separate root-hub ports, giving three devices in all.
  int foreign = bed.plugForeign(0x1234, 0x5678);
  int second = bed.plug();
  ASSERT_GT(second, 0);
  auto all = enumerateUsbDevices();
  ASSERT_EQ(all.size(), 3u);

  std::vector<uint32_t> controllerLocations;
  int foreignSeen = 0;
  for (auto &d : all) {
    uint32_t location = 0;
    ASSERT_EQ(d->locationId(location), kIOReturnSuccess);
    if (ids(d) == std::pair<uint16_t, uint16_t>(0x1234, 0x5678)) {
      ++foreignSeen;
      EXPECT_EQ(location, bed.device(foreign)->locationId());
    } else {
      controllerLocations.push_back(location);
    }
  }
  EXPECT_EQ(foreignSeen, 1);
  auto where = [&](int number) { return bed.device(number)->locationId(); };
  // The order is libusb's: on this bus by descending port, so the
  // controller plugged second (port 3) comes first. Every call gives it.
  ASSERT_EQ(controllerLocations.size(), 2u);
  EXPECT_EQ(controllerLocations, (std::vector{where(second), where(n)}));
  // Bus 1; ports 1 and 3 of its root hub (the foreign device took port 2).
  std::vector<uint32_t> sorted = controllerLocations;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<uint32_t>{0x01100000, 0x01300000}));
  // A fresh enumeration returns the same controller first, so the order holds between calls.
  auto again = controllers();
  ASSERT_EQ(again.size(), 2u);
  uint32_t first = 0;
  again[0]->locationId(first);
  EXPECT_EQ(first, controllerLocations[0]);
}

TEST_F(UsbLayerTest, ReportsTheDeviceDescriptor) {
  auto d = only();
  ASSERT_TRUE(d);
  uint8_t cls = 0, sub = 0, m = 0, p = 0, s = 0;
  uint16_t release = 0;
  EXPECT_EQ(d->deviceClass(cls), kIOReturnSuccess);
  EXPECT_EQ(d->deviceSubClass(sub), kIOReturnSuccess);
  EXPECT_EQ(d->releaseNumber(release), kIOReturnSuccess);
  EXPECT_EQ(d->stringIndexes(m, p, s), kIOReturnSuccess);
  EXPECT_EQ(cls, 0xEF);
  EXPECT_EQ(sub, 0x02);
  EXPECT_EQ(release, 0x0100);
  EXPECT_EQ((std::vector<uint8_t>{m, p, s}), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(UsbLayerTest, RequestsGoOutAsFramedAndAreLoggedWithBytesTransferred) {
  auto d = only();
  ASSERT_TRUE(d);
  uint16_t zero = 0, len = 0;
  // A host-to-device request with no data stage: len goes in as 0 and must come back 0.
  EXPECT_EQ(d->controlRequest(0x40, 3, 0x3608, 0xC20E, &zero, len), kIOReturnSuccess);
  EXPECT_EQ(len, 0);
  uint8_t record[38] = {};
  len = sizeof record;
  EXPECT_EQ(d->controlRequest(0xC0, 0, 0x0100, 0xC005, record, len), kIOReturnSuccess);
  EXPECT_EQ(len, 38);
  // The index works out as 2 + 4*5 + 2 = 24.
  EXPECT_EQ(record[2 + 4 * 5 + 2], 8);  // bank B, slot 5, parameter

  // The model now answers a 4-byte read with one byte, so len is overwritten with the bytes
  // actually transferred.
  bed.model(n)->setShortAnswer(1);
  uint8_t buf[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  len = 4;
  EXPECT_EQ(d->controlRequest(0xC0, 0, 0, 0xC001, buf, len), kIOReturnSuccess);
  EXPECT_EQ(len, 1);
  EXPECT_EQ(buf[0], 0x23);
  EXPECT_EQ(buf[1], 0xAA);  // the rest of the buffer stays as it was

  // In each entry the two numbers before the flag are the requested and returned lengths: 0/0,
  // 38/38 and, for the short answer, 4/1.
  std::vector<LoggedRequest> expected{
      {n, 0x40, 3, 0x3608, 0xC20E, 0, 0, true},
      {n, 0xC0, 0, 0x0100, 0xC005, 38, 38, true},
      {n, 0xC0, 0, 0x0000, 0xC001, 4, 1, true},
  };
  EXPECT_EQ(bed.log().entries(), expected);
}

TEST_F(UsbLayerTest, HeldDeviceRefusesOpenButTakesRequests) {
  auto d = only();
  ASSERT_TRUE(d);
  // An exclusive hold blocks open() but not control requests, which are sent here without opening
  // the device.
  bed.model(n)->setHeldExclusively(true);
  EXPECT_EQ(d->open(), kIOReturnExclusiveAccess);
  uint8_t buf[2] = {};
  uint16_t len = 2;
  EXPECT_EQ(d->controlRequest(0xC0, 0, 0, 0xC001, buf, len), kIOReturnSuccess);
  EXPECT_EQ(len, 2);

  bed.model(n)->setHeldExclusively(false);
  EXPECT_EQ(d->open(), kIOReturnSuccess);
  EXPECT_EQ(d->close(), kIOReturnSuccess);
  // Closing a device that is not open reports kIOReturnNotOpen instead of success.
  EXPECT_EQ(d->close(), kIOReturnNotOpen);
}

TEST_F(UsbLayerTest, SecondOpenerGetsExclusiveAccessUntilTheFirstCloses) {
  auto first = only();
  // Two refs from separate enumerations reach the same controller, and the first one's open shuts
  // out the second.
  auto second = only();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->open(), kIOReturnSuccess);
  EXPECT_EQ(second->open(), kIOReturnExclusiveAccess);
  EXPECT_EQ(first->close(), kIOReturnSuccess);
  EXPECT_EQ(second->open(), kIOReturnSuccess);
}

TEST_F(UsbLayerTest, FailingRequestsStallAndAreLoggedAsFailed) {
  auto d = only();
  ASSERT_TRUE(d);
  // Only index 0xC006 stalls. len is set to 0 on the failure, while the next request on another
  // index still succeeds.
  bed.model(n)->failIndex(0xC006);
  uint8_t buf[2] = {};
  uint16_t len = 2;
  EXPECT_EQ(d->controlRequest(0xC0, 0, 0, 0xC006, buf, len), kIOUSBPipeStalled);
  EXPECT_EQ(len, 0);
  len = 2;
  EXPECT_EQ(d->controlRequest(0xC0, 0, 0, 0xC001, buf, len), kIOReturnSuccess);

  bed.model(n)->failAll();
  uint16_t zero = 0;
  len = 0;
  EXPECT_EQ(d->controlRequest(0x40, 3, 0x0100, 0xC003, &zero, len), kIOUSBPipeStalled);
  // The failed write must not have reached the model, so setting 0xC003 stays unset.
  EXPECT_FALSE(bed.model(n)->setting(0xC003));

  auto log = bed.log().entries();
  // Failed requests are logged too: three calls give three entries.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_FALSE(log[0].ok);
  EXPECT_TRUE(log[1].ok);
  EXPECT_FALSE(log[2].ok);
}

TEST_F(UsbLayerTest, SilentControllerTimesOutAndSlowOneIsWaitedFor) {
  auto d = only();
  ASSERT_TRUE(d);
  uint8_t buf[2] = {};
  uint16_t len = 2;
  bed.model(n)->setUnresponsive(true);
  // A silent model makes the request time out, with nothing transferred.
  EXPECT_EQ(d->controlRequest(0xC0, 0, 0, 0xC001, buf, len), kIOReturnTimeout);
  EXPECT_EQ(len, 0);

  bed.model(n)->setUnresponsive(false);
  bed.model(n)->setResponseDelay(std::chrono::milliseconds(40));
  len = 2;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(d->controlRequest(0xC0, 0, 0, 0xC001, buf, len), kIOReturnSuccess);
  // A 40 ms delay is within the layer's timeout, so the call waits it out and still returns both
  // bytes.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
  EXPECT_EQ(len, 2);
}

TEST_F(UsbLayerTest, ControllerSlowerThanTheTimeOutTimesOut) {
  auto d = only();
  ASSERT_TRUE(d);
  // A 3000 ms delay is beyond the timeout, so it ends the same way as silence.
  bed.model(n)->setResponseDelay(std::chrono::milliseconds(3000));
  uint8_t buf[2] = {};
  uint16_t len = 2;
  EXPECT_EQ(d->controlRequest(0xC0, 0, 0, 0xC001, buf, len), kIOReturnTimeout);
  EXPECT_EQ(len, 0);
}

// A request on its way when the controller goes away ends at once with "no
// device", as the kernel gives back every pending request of a removed
// device, and the open device then refuses every request.
TEST_F(UsbLayerTest, UnplugEndsTheRequestOnItsWayWithNoDevice) {
  struct Case {
    const char *name;
    void (*slowDown)(emulator::ControllerModel &);
  };
  const Case cases[] = {
      {"slow",
       [](emulator::ControllerModel &m) { m.setResponseDelay(std::chrono::milliseconds(3000)); }},
      {"silent", [](emulator::ControllerModel &m) { m.setUnresponsive(true); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The first pass unplugs its controller, so the second pass plugs a new one and updates n
    // before only() looks for it.
    if (bed.plugged().empty()) n = bed.plug();
    ASSERT_GT(n, 0);
    auto d = only();
    ASSERT_TRUE(d);
    c.slowDown(*bed.model(n));
    std::atomic<IOReturn> result{kIOReturnSuccess};
    std::atomic<bool> ended{false};
    std::chrono::steady_clock::time_point endedAt;
    // The request blocks, so it runs on its own thread. endedAt is read only after join.
    std::thread request([&] {
      uint8_t buf[2] = {};
      uint16_t len = 2;
      result = d->controlRequest(0x40, 3, 0x0200, 0xC003, buf, len);
      endedAt = std::chrono::steady_clock::now();
      ended = true;
    });
    // The 300 ms pause lets the request reach the controller, so the unplug catches it pending
    // instead of refusing it up front.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto unplugged = std::chrono::steady_clock::now();
    ASSERT_TRUE(bed.unplug(n));
    // Waits up to 1000 × 10 ms = 10 s for the blocked request to return.
    for (int i = 0; i < 1000 && !ended; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(ended) << "the request did not end within 10 s of the unplug";
    request.join();
    EXPECT_EQ(result, kIOReturnNoDevice);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - unplugged).count();
    // Stores the unplug-to-error latency of each case as a test property, without asserting on it.
    RecordProperty(std::string("unplug_to_error_ms_") + c.name, std::to_string(ms));
    uint8_t buf[2] = {};
    uint16_t len = 2;
    // The same ref now fails at once instead of waiting.
    EXPECT_EQ(d->controlRequest(0xC0, 0, 0, 0xC001, buf, len), kIOReturnNoDevice);
  }
}

TEST_F(UsbLayerTest, ReleaseNumberComesFromThePluggedIdentity) {
  emulator::PlugConfig config;
  config.usb.release = 0x1234;
  config.usb.serial = "K90000002";
  int other = bed.plug(config);
  ASSERT_GT(other, 0);
  auto releases = [] {
    std::vector<uint16_t> out;
    for (auto &d : controllers()) {
      uint16_t r = 0;
      d->releaseNumber(r);
      out.push_back(r);
    }
    // Sorting makes the comparison independent of enumeration order.
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(releases(), (std::vector<uint16_t>{0x0100, 0x1234}));
  bed.model(n)->setRelease(0x0200);
  // The changed release shows up only after refreshIdentity. The other controller keeps 0x1234.
  ASSERT_TRUE(bed.refreshIdentity(n));
  EXPECT_EQ(releases(), (std::vector<uint16_t>{0x0200, 0x1234}));
}

std::string readString(const UsbDeviceRef &d, uint8_t index) {
  uint8_t buf[128] = {};
  uint16_t len = sizeof buf;
  // Standard USB GET_DESCRIPTOR for a string descriptor (type 3 in the high byte of wValue),
  // language id 0x0409.
  if (d->controlRequest(0x80, 6, 0x0300 | index, 0x0409, buf, len) != kIOReturnSuccess)
    return "<failed>";
  std::string out;
  // Takes the low byte of each UTF-16LE unit after the 2-byte header. For len 10, k runs 0..3 over
  // bytes 2, 4, 6 and 8, giving four characters.
  for (int k = 0; 2 + 2 * k + 1 < len; ++k) out += static_cast<char>(buf[2 + 2 * k]);
  // The length prefix also checks the descriptor size: "Veltran" has 7 characters, so 2 + 2*7 =
  // 16.
  return std::to_string(len) + ":" + out;
}

TEST_F(UsbLayerTest, AnswersStringDescriptors) {
  auto d = only();
  ASSERT_TRUE(d);
  EXPECT_EQ(readString(d, 0), "4:\x09");  // language list: 0x0409
  EXPECT_EQ(readString(d, 1), "16:Veltran");
  EXPECT_EQ(readString(d, 2), "18:LUMA-K90");
  bed.model(n)->setStrings("Maker", "Model", "SN42");
  // New strings take effect on the next request without replugging.
  EXPECT_EQ(readString(d, 3), "10:SN42");
  // Index 9 has no string, so the request fails.
  EXPECT_EQ(readString(d, 9), "<failed>");
}

TEST_F(UsbLayerTest, UnpluggedDeviceAnswersNoDevice) {
  auto d = only();
  ASSERT_TRUE(d);
  uint8_t buf[2];
  uint16_t len = 2;
  ASSERT_EQ(d->controlRequest(0xC0, 0, 0, 0xC001, buf, len), kIOReturnSuccess);
  ASSERT_TRUE(bed.unplug(n));
  len = 2;
  EXPECT_EQ(d->controlRequest(0xC0, 0, 0, 0xC001, buf, len), kIOReturnNoDevice);
  // The unplugged controller also drops out of enumeration.
  EXPECT_TRUE(controllers().empty());
}

class HotplugTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bed.valid()) << bed.error();
    // The callback records each event kind with the device's location.
    monitor =
        platform::makeUsbHotplugMonitor(protocol::kVendorId, protocol::kProductId,
                                        [this](UsbHotplugMonitor::Event e, const UsbDeviceRef &d) {
                                          uint32_t location = 0;
                                          d->locationId(location);
                                          events.emplace_back(e, location);
                                        });
    ASSERT_TRUE(monitor);
  }

  // Waits on the monitor's fd as an owner's loop would, then dispatches.
  void waitForEvents(size_t count) {
    // Up to 50 polls of 100 ms, about 5 s, stopping as soon as count events are recorded.
    for (int round = 0; round < 50 && events.size() < count; ++round) {
      pollfd p{monitor->fd(), POLLIN, 0};
      if (poll(&p, 1, 100) > 0) monitor->dispatch();
    }
  }

  uint32_t location(int number) { return bed.device(number)->locationId(); }

  TestBed bed;
  std::unique_ptr<UsbHotplugMonitor> monitor;
  std::vector<std::pair<UsbHotplugMonitor::Event, uint32_t>> events;
};

TEST_F(HotplugTest, ReportsArrivalAndRemovalOfControllersOnly) {
  // The foreign device is plugged first, so had it been reported it would be events[0] and fail
  // the check.
  bed.plugForeign(0x1234, 0x5678);
  int n = bed.plug();
  ASSERT_GT(n, 0);
  waitForEvents(1);
  uint32_t where = location(n);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], std::pair(UsbHotplugMonitor::Event::Arrived, where));

  bed.unplug(n);
  waitForEvents(2);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].first, UsbHotplugMonitor::Event::Left);

  pollfd p{monitor->fd(), POLLIN, 0};
  // A zero-timeout poll returning 0 shows the fd is drained once both events are handled.
  EXPECT_EQ(poll(&p, 1, 0), 0) << "nothing more to dispatch";
}

TEST_F(HotplugTest, EveryMonitorOfTheProcessGetsTheEvents) {
  int seenBySecond = 0;
  // A second monitor in the same process, watching the same ids.
  auto second = platform::makeUsbHotplugMonitor(
      protocol::kVendorId, protocol::kProductId,
      [&](UsbHotplugMonitor::Event, const UsbDeviceRef &) { ++seenBySecond; });
  ASSERT_TRUE(second);
  ASSERT_GT(bed.plug(), 0);
  waitForEvents(1);
  EXPECT_EQ(events.size(), 1u);
  // The first monitor's dispatch ran libusb's handling for both; the second
  // monitor's fd still says it has something.
  pollfd p{second->fd(), POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 1000), 1);
  second->dispatch();
  EXPECT_EQ(seenBySecond, 1);
}

}  // namespace
}  // namespace luma
