// The library's transport, its identity and device exports and the
// programs' device table against controllers on the emulated bus.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/include/LUMA-K90Setup.h"
#include "common/device_table.h"
#include "emulator/testbed/test_bed.h"
#include "platform/log.h"
#include "platform/usb.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

using luma::emulator::LoggedRequest;
using luma::emulator::TestBed;
namespace devicetable = luma::devicetable;

namespace {

class EmulatedController : public ::testing::Test {
 protected:
  void SetUp() override {
    // A bed that failed to start ends the test here with the bed's own error text, before any log
    // sink is installed.
    ASSERT_TRUE(bed.valid()) << bed.error();
    // Every line the library logs is appended to `lines`, so a test can compare the exact output,
    // as FailedAndShortReads does at debug level 2.
    luma::platform::setLogSink([this](const std::string &l) { lines.push_back(l); });
  }
  // The library keeps its USB context, which lists the bus of the test
  // bed it was set up on: it ends with the test's bed.
  void TearDown() override {
    luma::platform::releaseKeptUsbContext();
    // Empties the programs' device table, so GetUSBHandle answers null afterwards (the last test
    // checks this) and no reference from this bed reaches the next test.
    devicetable::ReleaseUSBAudio();
    luma::platform::setLogSink(nullptr);
    // `_debugLevel` is library-wide; it is reset here so that a test which raises it and then
    // fails an assertion does not leave logging on for the next test.
    _debugLevel = 0;
  }
  // Setting writes and status reads, without the standard requests that
  // the bus itself makes.
  std::vector<LoggedRequest> vendorRequests(int controller) {
    std::vector<LoggedRequest> out;
    for (const auto &r : bed.log().entriesOf(controller)) {
      // Bits 5–6 of bmRequestType are the USB request type, and 0x40 there is the vendor type. The
      // mask ignores the direction bit, so 0x40 writes and 0xC0 reads both pass, while a standard
      // 0x80 descriptor read does not.
      if ((r.bmRequestType & 0x60) == 0x40) out.push_back(r);
    }
    return out;
  }

  // The test bed's number of the controller that library enumeration
  // reaches with `index` (discovery order is the bus's, not plugging order).
  int controllerAtIndex(uint32_t index) {
    USBPipes pipes{nullptr, 20};
    // -1 stands for "no controller at that index"; callers assert that the result is above 0.
    if (open_pipes(&pipes, index) != VLT_IO_SUCCESS) return -1;
    uint32_t location = 0;
    // Bits 20–23 of the location ID are compared with the bed's port number. For example, location
    // 0x00200000 gives port 2.
    GetLocationID(pipes.device, &location);
    // The pipes are closed before the search, so the lookup leaves no device open.
    closeUSB(&pipes);
    for (int n : bed.plugged()) {
      if (bed.device(n)->port == ((location >> 20) & 0xF)) return n;
    }
    return -1;
  }

  // Declared first, so it is built before the HOME folder and destroyed after it.
  TestBed bed;
  luma::test::TempFolder home;
  // HOME points at the temporary folder for the fixture's life; it is declared after `home`, so
  // `home.path()` already exists when it is built.
  luma::test::ScopedEnv homeEnv{"HOME", home.path()};
  std::vector<std::string> lines;
};

TEST_F(EmulatedController, NoControllerAnywhere) {
  // Only a device with a foreign vendor and product is present, so none of the calls below may
  // find a controller.
  bed.plugForeign(0x1234, 0x5678);
  EXPECT_EQ(CheckUSBAudio(20), 0u);
  EXPECT_EQ(VLT_IsUSBConnection(20), 104u);
  USBPipes pipes{nullptr, 20};
  EXPECT_EQ(open_pipes(&pipes, 0), VLT_IO_ERROR);
  EXPECT_EQ(pipes.device, nullptr);
  uint32_t version = 7;
  EXPECT_EQ(VLT_GetFirmwareVersionIndex(20, &version), 100u);
  // The firmware call still answers 100 but leaves the output at the caller's 7.
  EXPECT_EQ(version, 7u);
}

TEST_F(EmulatedController, TwoControllersInDiscoveryOrderLastOneWins) {
  bed.plug();
  bed.plugForeign(0x1234, 0x5678);
  bed.plug();
  // The count is 2: the foreign device plugged between the two controllers is not counted.
  EXPECT_EQ(CheckUSBAudio(20), 2u);
  const int first = controllerAtIndex(0);
  const int second = controllerAtIndex(1);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  ASSERT_NE(first, second);
  // The ports are set opposite to the order, first reporting 1 and second 0, so the port read
  // shows which controller's answer is kept.
  bed.model(first)->setPort(1);
  bed.model(second)->setPort(0);
  // Clearing the log drops the requests made by CheckUSBAudio and controllerAtIndex, so only those
  // of the calls below are counted.
  bed.log().clear();

  uint32_t port = 9;
  EXPECT_EQ(VLT_GetPortInfo(20, &port), 100u);
  EXPECT_EQ(port, 0u);
  // A 0xC0 vendor read of index 0xC006 with length 2; the controller field is filled in for each
  // controller in the loop.
  const LoggedRequest portRead{0, 0xC0, 0, 0, 0xC006, 2, 2, true};
  for (int n : {first, second}) {
    auto got = vendorRequests(n);
    ASSERT_EQ(got.size(), 1u) << "controller " << n;
    LoggedRequest expected = portRead;
    expected.controller = n;
    EXPECT_EQ(got[0], expected);
  }
  USBPipes pipes{nullptr, 20};
  // Index 1 is the second controller in discovery order, so the 0xC214 write lands on `second`
  // alone.
  ASSERT_EQ(open_pipes(&pipes, 1), VLT_IO_SUCCESS);
  SetPADModeSetting(pipes.device, 0x0100);
  closeUSB(&pipes);
  EXPECT_EQ(bed.model(second)->setting(0xC214), 0x0100);
  EXPECT_FALSE(bed.model(first)->setting(0xC214).has_value());
  // Index 2 fails: only the two controllers are counted, not the foreign device.
  EXPECT_EQ(open_pipes(&pipes, 2), VLT_IO_ERROR);
}

TEST_F(EmulatedController, SettingWritesOnTheWire) {
  const int n = bed.plug();
  USBPipes pipes{nullptr, 20};
  ASSERT_EQ(open_pipes(&pipes, 0), VLT_IO_SUCCESS);
  EXPECT_EQ(SetFXBANKBFXModeSetting(pipes.device, 0x9608), VLT_IO_SUCCESS);
  EXPECT_EQ(SetTimeModeSetting(pipes.device, 0x0000), VLT_IO_SUCCESS);
  closeUSB(&pipes);
  // Each setting is a 0x40 vendor write with request 3, the value as wValue, the setting's index
  // as wIndex and no data stage.
  const std::vector<LoggedRequest> expected = {{n, 0x40, 3, 0x9608, 0xC20E, 0, 0, true},
                                               {n, 0x40, 3, 0x0000, 0xC226, 0, 0, true}};
  EXPECT_EQ(vendorRequests(n), expected);
  EXPECT_EQ(bed.model(n)->setting(0xC226), 0x0000);
}

TEST_F(EmulatedController, ExclusiveAccessEndsOrIsTolerated) {
  const int n = bed.plug();
  // The exclusive hold makes the open report exclusive access; the selector position later shows
  // up as info[2].
  bed.model(n)->setHeldExclusively(true);
  bed.model(n)->setSelectorPosition(1, 6);
  ASSERT_EQ(devicetable::CheckUSBAudio(), 1u);
  VLTDeviceInterfaceRef device = devicetable::GetUSBHandle(0);
  ASSERT_NE(device, nullptr);

  uint32_t port = 9;
  // With the device held exclusively, the port read answers 106 without sending anything.
  EXPECT_EQ(VLT_GetPortInfoDevice(20, device, &port), 106u);
  EXPECT_TRUE(vendorRequests(n).empty()) << "nothing sent";

  uint32_t info[4] = {};
  // Device information is still read with three vendor requests, and info[2] carries the
  // selector's 6.
  EXPECT_EQ(VLT_GetDeviceInfoDevice(20, device, info), 100u) << "read anyway";
  EXPECT_EQ(info[1], 0xFFFFFFFFu);
  EXPECT_EQ(info[2], 6u);
  EXPECT_EQ(vendorRequests(n).size(), 3u);

  bed.model(n)->setHeldExclusively(false);
  // Once the hold ends, the same table reference reads the port normally.
  EXPECT_EQ(VLT_GetPortInfoDevice(20, device, &port), 100u);
}

TEST_F(EmulatedController, FailedAndShortReads) {
  const int n = bed.plug();
  bed.model(n)->setFirmware(0x0210);
  uint32_t version = 0;
  EXPECT_EQ(VLT_GetFirmwareVersionIndex(20, &version), 100u);
  EXPECT_EQ(version, 0x0210u);

  bed.model(n)->failIndex(0xC001);
  // The failed read answers 102 and overwrites the output with 1078 instead of leaving 0x0210 in
  // it.
  EXPECT_EQ(VLT_GetFirmwareVersionIndex(20, &version), 102u);
  EXPECT_EQ(version, 1078u);
  bed.model(n)->stopFailing();

  // A 1-byte answer to the 2-byte port read still answers 100; at debug level 2 the logged wLength
  // is the answered 0x1, not the requested 2.
  bed.model(n)->setShortAnswer(1);
  _debugLevel = 2;
  uint32_t port = 9;
  EXPECT_EQ(VLT_GetPortInfo(20, &port), 100u);
  // Reset before the comparison, so that exactly one line was logged.
  _debugLevel = 0;
  EXPECT_EQ(lines, std::vector<std::string>{
                       "Device Request:bRequest=0x0,wValue=0x0,wIndex=0xc006,wLength=0x1"});

  bed.model(n)->setShortAnswer(std::nullopt);
  // With every request failing, the device-information read answers 107 while the port read
  // answers 102.
  bed.model(n)->failAll();
  ASSERT_EQ(devicetable::CheckUSBAudio(), 1u);
  uint32_t info[4] = {};
  EXPECT_EQ(VLT_GetDeviceInfoDevice(20, devicetable::GetUSBHandle(0), info), 107u);
  EXPECT_EQ(VLT_GetPortInfo(20, &port), 102u);
}

TEST_F(EmulatedController, DeviceTableKeepsControllersUntilTheNextEnumeration) {
  bed.plug();
  bed.plugForeign(0x1234, 0x5678);
  bed.plug();
  const int first = controllerAtIndex(0);
  const int second = controllerAtIndex(1);
  bed.log().clear();
  std::vector<VLTDeviceInterfaceRef> found;
  // `count` points at numOfDevices, which the enumeration fills in, and `found` receives each
  // controller's reference in discovery order.
  devicetable::Matching matching;
  matching.count = &devicetable::numOfDevices;
  matching.found = [&](VLTDeviceInterfaceRef ref) { found.push_back(ref); };
  EXPECT_EQ(devicetable::CheckUSBAudio(matching), 2u);
  EXPECT_EQ(devicetable::numOfDevices, 2);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(devicetable::GetUSBHandle(0), found[0]);
  EXPECT_EQ(devicetable::GetUSBHandle(1), found[1]);
  // Indexes at or beyond the count, such as 2 and 128, give null.
  EXPECT_EQ(devicetable::GetUSBHandle(2), nullptr);
  EXPECT_EQ(devicetable::GetUSBHandle(128), nullptr);

  uint32_t location = 0;
  EXPECT_EQ(devicetable::GetLocationID(0, &location), VLT_IO_SUCCESS);
  EXPECT_NE(location, 0u);
  // Table index 5 is out of range, so GetLocationID and openUSB both fail.
  EXPECT_EQ(devicetable::GetLocationID(5, &location), VLT_IO_ERROR);
  EXPECT_EQ(devicetable::openUSB(5), VLT_IO_ERROR);

  EXPECT_EQ(devicetable::openUSB(1), VLT_IO_SUCCESS);
  bed.model(second)->setSerato(true);
  uint8_t answer[2] = {};
  // `length` is passed by address; it gives the buffer size for the 0xC004 read.
  uint16_t length = 2;
  EXPECT_EQ(
      devicetable::DeviceRequest(devicetable::GetUSBHandle(1), 0xC0, 0, 0, 0xC004, answer, &length),
      VLT_IO_SUCCESS);
  // The first answer byte is 1 once the second model has setSerato(true).
  EXPECT_EQ(answer[0], 1);
  devicetable::closeUSB(1);
  // Neither the table's enumeration nor its use of index 1 sent a vendor request to the first
  // controller.
  EXPECT_TRUE(vendorRequests(first).empty());

  // The library's device functions take the table's references and leave
  // them usable.
  bed.model(second)->setPort(1);
  uint32_t port = 9;
  EXPECT_EQ(VLT_GetPortInfoDevice(20, devicetable::GetUSBHandle(1), &port), 100u);
  EXPECT_EQ(port, 1u);
  // The second call on the same reference succeeds too, so the earlier call left it usable.
  EXPECT_EQ(VLT_GetPortInfoDevice(20, devicetable::GetUSBHandle(1), &port), 100u);

  bed.unplug(first);
  EXPECT_EQ(devicetable::CheckUSBAudio(), 1u);
  // This enumeration, with no matching given, reports its count through newNumOfDevices.
  EXPECT_EQ(devicetable::newNumOfDevices, 1);
  devicetable::ReleaseUSBAudio();
  EXPECT_EQ(devicetable::GetUSBHandle(0), nullptr);
}

}  // namespace
