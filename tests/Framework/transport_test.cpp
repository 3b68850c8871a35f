// The USB transport and the command catalogue against fake devices: which
// controller is selected, the exact wire request of every sending and
// reading function, and the debug log lines.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/include/LUMA-K90Setup.h"
#include "platform/log.h"
#include "tests/Framework/fake_usb.h"

using luma::test::FakeBus;
using luma::test::FakeUsbDevice;
using luma::test::WireRequest;

namespace {

// Each test starts with debugging off and every log line collected into `lines`; TearDown drops
// the sink and zeroes `_debugLevel` again so a test that raised the level cannot leave lines or
// logging switched on for the next one.
class Transport : public ::testing::Test {
 protected:
  void SetUp() override {
    _debugLevel = 0;
    luma::platform::setLogSink([this](const std::string &line) { lines.push_back(line); });
  }
  void TearDown() override {
    luma::platform::setLogSink(nullptr);
    _debugLevel = 0;
  }
  FakeBus bus;
  std::vector<std::string> lines;
};

TEST_F(Transport, NoControllerCountsZeroAndOpensNothing) {
  // Vendor 0x1234 with product 0x5678 matches neither identifier, so the bus holds no controller
  // and the count for product 20 is zero.
  bus.plug(0x1234, 0x5678);  // some other device
  EXPECT_EQ(CheckUSBAudio(20), 0u);
  // The device field starts non-null (0x1) so the check below shows that a failed open_pipes
  // writes nullptr back rather than leaving the caller's value.
  USBPipes pipes{reinterpret_cast<VLTDeviceInterfaceRef>(0x1), 20};
  EXPECT_EQ(open_pipes(&pipes, 0), VLT_IO_ERROR);
  EXPECT_EQ(pipes.device, nullptr);
  EXPECT_EQ(open_pipes(nullptr, 0), VLT_IO_ERROR);
}

TEST_F(Transport, WrongProductIdentifierTouchesNoDevice) {
  bus.plug();
  // The enumeration counter proves that product identifiers 19 and 21 are refused before the bus
  // is walked at all: it must be unchanged after two counts and one open.
  const int before = FakeBus::enumerations();
  EXPECT_EQ(CheckUSBAudio(19), 0u);
  EXPECT_EQ(CheckUSBAudio(21), 0u);
  USBPipes pipes{nullptr, 21};
  EXPECT_EQ(openUSB(&pipes, 0), VLT_IO_ERROR);
  EXPECT_EQ(FakeBus::enumerations(), before);
}

TEST_F(Transport, IndexesSelectControllersInDiscoveryOrder) {
  auto first = bus.plug();
  // A device with the right product identifier but another vendor takes no index, so index 1 still
  // means the second controller plugged, not the third device.
  bus.plug(0x1234, 0x0009);  // same product ID, other vendor: not counted
  auto second = bus.plug();
  EXPECT_EQ(CheckUSBAudio(20), 2u);

  for (auto [index, expected] : {std::pair{0u, first}, std::pair{1u, second}}) {
    USBPipes pipes{nullptr, 20};
    ASSERT_EQ(open_pipes(&pipes, index), VLT_IO_SUCCESS);
    // One setting write per open leaves exactly one request on whichever device the index
    // selected, which is how the loop tells the two apart.
    EXPECT_EQ(SetPADModeSetting(pipes.device, 0x0100), VLT_IO_SUCCESS);
    closeUSB(&pipes);
    EXPECT_EQ(pipes.device, nullptr);
    EXPECT_EQ(expected->requests.size(), 1u) << "index " << index;
    EXPECT_EQ(expected->opens, 0) << "library enumeration never opens";
  }
  USBPipes pipes{nullptr, 20};
  // Only two controllers match, so index 2 runs past the end and fails with the device left null.
  EXPECT_EQ(open_pipes(&pipes, 2), VLT_IO_ERROR);
  EXPECT_EQ(pipes.device, nullptr);
}

TEST_F(Transport, ControllerWhoseClassCannotBeReadIsSkipped) {
  auto unreadable = bus.plug();
  // A failed class read drops this controller from the index order, so index 0 reaches `good` and
  // `unreadable` records no request.
  unreadable->classStatus = VLT_IO_ERROR;
  auto good = bus.plug();
  USBPipes pipes{nullptr, 20};
  ASSERT_EQ(open_pipes(&pipes, 0), VLT_IO_SUCCESS);
  SetPADModeSetting(pipes.device, 0);
  closeUSB(&pipes);
  EXPECT_TRUE(unreadable->requests.empty());
  EXPECT_EQ(good->requests.size(), 1u);
}

// Pairs a setting writer with the wIndex it must put on the wire; the wValue is whatever the test
// passes.
struct WriteCase {
  VLTIOReturn (*send)(VLTDeviceInterfaceRef, uint16_t);
  uint16_t wIndex;
};

TEST_F(Transport, EverySettingWriteGoesOutWithoutDataStage) {
  const WriteCase cases[] = {
      {SetMixerOutputSetting, 0xC002},
      {SetUSBOutputLevelSetting, 0xC003},
      {SetMidiChannelSetting, 0xC004},
      {SetMidiKeyModeSetting, 0xC005},
      {SetFXBANKFILTERModeSetting, 0xC20D},
      {SetFXBANKBFXModeSetting, 0xC20E},
      {SetFXBANKBFXTAILSetting, 0xC210},
      {SetCROSSFADERCUTLAGSetting, 0xC211},
      {Set4BEATLOOPBUTTONTYPESetting, 0xC212},
      {SetFADERSTARTSetting, 0xC213},
      {SetPADModeSetting, 0xC214},
      {SetCROSSFADERFADESetting, 0xC215},
      {SetControlToneSignalLevel, 0xC21E},
      {SetBfxQ5Mode, 0xC21F},
      {Set4BeatLoopButtonLength, 0xC223},
      {SetTimeModeSetting, 0xC226},
      {SetHotCueCntDwnSetting, 0xC227},
      {SetRpmButtonMode, 0xC22D},
      {SetSlowSpeedStabilizerMode, 0xC22E},
  };
  auto device = bus.plug();
  USBPipes pipes{nullptr, 20};
  ASSERT_EQ(open_pipes(&pipes, 0), VLT_IO_SUCCESS);
  for (const WriteCase &c : cases) {
    // Both 0 and 0x1234 are sent so a writer that ignored its value and sent a constant would fail
    // on one of them.
    for (uint16_t value : {uint16_t{0}, uint16_t{0x1234}}) {
      device->requests.clear();
      EXPECT_EQ(c.send(pipes.device, value), VLT_IO_SUCCESS);
      ASSERT_EQ(device->requests.size(), 1u);
      // 0x40 is a vendor request from host to device; bRequest 3, the value as wValue, the
      // setting's wIndex and wLength 0 mean no data stage follows.
      EXPECT_EQ(device->requests[0], (WireRequest{0x40, 3, value, c.wIndex, 0}))
          << std::hex << "wIndex 0x" << c.wIndex << " value 0x" << value;
    }
  }
  // Any non-success status from the device must reach the caller unchanged, not be mapped to a
  // generic error.
  device->requestStatus = 0xE000404F;
  EXPECT_EQ(SetPADModeSetting(pipes.device, 0), 0xE000404Fu) << "status passes through";
  closeUSB(&pipes);
}

TEST_F(Transport, StatusReadsAskForTheirIdentifiers) {
  auto device = bus.plug();
  // Answers are keyed by {wIndex, wValue}; reads go out as 0xC0 (vendor, device to host), bRequest
  // 0, with wLength taken from the caller's length.
  device->answers[{0xC001, 0}] = {0x10, 0x02};
  device->answers[{0xC006, 0}] = {1, 0};
  device->answers[{0xC004, 0}] = {1, 0};
  device->answers[{0xC005, 0x0400}] = std::vector<uint8_t>(38, 7);
  USBPipes pipes{nullptr, 20};
  ASSERT_EQ(open_pipes(&pipes, 0), VLT_IO_SUCCESS);
  uint8_t buffer[38] = {};
  uint16_t length = 2;
  EXPECT_EQ(GetFirmwareVersionNumber(pipes.device, buffer, &length), VLT_IO_SUCCESS);
  EXPECT_EQ(buffer[0], 0x10);
  EXPECT_EQ(buffer[1], 0x02);
  length = 2;
  GetPortInfo(pipes.device, buffer, &length);
  length = 2;
  GetSeratoActiveInfo(pipes.device, buffer, &length);
  length = 38;
  GetBEATFXStatus(pipes.device, 0x0400, buffer, &length);
  // The length is an in/out value: 38 asked, 38 answered, so it stays 38; a shorter answer would
  // lower it.
  EXPECT_EQ(length, 38);
  const std::vector<WireRequest> expected = {{0xC0, 0, 0, 0xC001, 2},
                                             {0xC0, 0, 0, 0xC006, 2},
                                             {0xC0, 0, 0, 0xC004, 2},
                                             {0xC0, 0, 0x0400, 0xC005, 38}};
  EXPECT_EQ(device->requests, expected);
  closeUSB(&pipes);
}

TEST_F(Transport, ShortAnswerLeavesTheRestOfTheBuffer) {
  auto device = bus.plug();
  // A one-byte answer to a two-byte read sets length to 1 and writes only buffer[0]; buffer[1]
  // keeps its 0xBB.
  device->answers[{0xC006, 0}] = {5};
  USBPipes pipes{nullptr, 20};
  ASSERT_EQ(open_pipes(&pipes, 0), VLT_IO_SUCCESS);
  uint8_t buffer[2] = {0xAA, 0xBB};
  uint16_t length = 2;
  EXPECT_EQ(GetPortInfo(pipes.device, buffer, &length), VLT_IO_SUCCESS);
  EXPECT_EQ(length, 1);
  EXPECT_EQ(buffer[0], 5);
  EXPECT_EQ(buffer[1], 0xBB);
  closeUSB(&pipes);
}

TEST_F(Transport, InputSelectorReadsBothMixerChannels) {
  auto device = bus.plug();
  device->answers[{0xC002, 1}] = {0x99, 6};
  device->answers[{0xC002, 2}] = {0x99, 19};
  USBPipes pipes{nullptr, 20};
  ASSERT_EQ(open_pipes(&pipes, 0), VLT_IO_SUCCESS);
  uint8_t buffer[3] = {0xEE, 0, 0};
  // Two reads at wIndex 0xC002 with wValue 1 and 2; the second byte of each answer lands in
  // buffer[1] and buffer[2] (6 and 19 here) while buffer[0] is left as 0xEE.
  EXPECT_EQ(GetInputSelectorInfo(pipes.device, buffer), VLT_IO_SUCCESS);
  EXPECT_EQ(buffer[0], 0xEE);
  EXPECT_EQ(buffer[1], 6);
  EXPECT_EQ(buffer[2], 19);
  const std::vector<WireRequest> expected = {{0xC0, 0, 1, 0xC002, 2}, {0xC0, 0, 2, 0xC002, 2}};
  EXPECT_EQ(device->requests, expected);

  device->requestStatus = luma::kIOReturnNotResponding;
  EXPECT_EQ(GetInputSelectorInfo(pipes.device, buffer), luma::kIOReturnNotResponding);
  closeUSB(&pipes);
}

// Lines logged for: open_pipes, one setting write, one (short) status
// read, closeUSB; then open_device and close_device on a caller's device.
std::vector<std::string> linesAtLevel(FakeBus &bus, std::vector<std::string> &lines,
                                      uint32_t level) {
  auto device = bus.plug();
  // The one-byte answer is why the logged read shows wLength=0x1 although two bytes are asked for:
  // the read line carries the length received.
  device->answers[{0xC006, 0}] = {1};
  lines.clear();
  // The level is raised only around the calls and put back to 0 before returning, so each call of
  // this helper sees a fresh controller and only its own lines.
  _debugLevel = level;
  USBPipes pipes{nullptr, 20};
  open_pipes(&pipes, 0);
  SetPADModeSetting(pipes.device, 0x0100);
  uint8_t buffer[2];
  uint16_t length = 2;
  GetPortInfo(pipes.device, buffer, &length);
  closeUSB(&pipes);
  _debugLevel = 0;
  return lines;
}

TEST_F(Transport, DebugLevelsChooseTheLoggedLines) {
  const std::string write = "Device Request:bRequest=0x3,wValue=0x100,wIndex=0xc214,wLength=0x0";
  const std::string read = "Device Request:bRequest=0x0,wValue=0x0,wIndex=0xc006,wLength=0x1";
  // Level 0 logs nothing, 1 only setting writes, 2 writes and reads, and 255 adds the open_pipes
  // and closeUSB lines around them.
  EXPECT_EQ(linesAtLevel(bus, lines, 0), std::vector<std::string>{});
  EXPECT_EQ(linesAtLevel(bus, lines, 1), std::vector<std::string>{write});
  EXPECT_EQ(linesAtLevel(bus, lines, 2), (std::vector<std::string>{write, read}));
  const auto all = linesAtLevel(bus, lines, 255);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].rfind("open_pipes(0x", 0), 0u) << all[0];
  // The open_pipes line ends with the result it returned, here 0 for success.
  EXPECT_EQ(all[0].substr(all[0].size() - 3), ")=0");
  EXPECT_EQ(all[1], write);
  EXPECT_EQ(all[2], read);
  EXPECT_EQ(all[3], "closeUSB()");
}

TEST_F(Transport, CallerDeviceOpenAndCloseAreLoggedAt255) {
  _debugLevel = 255;
  USBPipes empty{nullptr, 20};
  closeUSB(&empty);
  // With a null device open_device succeeds and logs nothing, while closeUSB on empty pipes and
  // close_device on null still log their names at 255.
  EXPECT_EQ(open_device(nullptr), VLT_IO_SUCCESS) << "null device: nothing to open";
  close_device(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"closeUSB()", "close_device()"}));

  auto device = bus.plug();
  device->openStatus = VLT_IO_EXCLUSIVE_ACCESS;
  USBPipes pipes{nullptr, 20};
  open_pipes(&pipes, 0);
  lines.clear();
  EXPECT_EQ(open_device(pipes.device), VLT_IO_EXCLUSIVE_ACCESS);
  ASSERT_EQ(lines.size(), 1u);
  // The logged open line ends with the returned status printed as a signed decimal, so this status
  // shows as a negative number.
  EXPECT_NE(lines[0].find(")=-536870203"), std::string::npos) << lines[0];
  closeUSB(&pipes);
}

TEST_F(Transport, LocationIdComesFromTheInterface) {
  bus.plug();
  USBPipes pipes{nullptr, 20};
  ASSERT_EQ(open_pipes(&pipes, 0), VLT_IO_SUCCESS);
  uint32_t location = 0;
  EXPECT_EQ(GetLocationID(pipes.device, &location), VLT_IO_SUCCESS);
  // GetLocationID copies the location the bus reports for the selected interface; 0x01100000 is
  // what this bus gives its first controller.
  EXPECT_EQ(location, 0x01100000u);
  closeUSB(&pipes);
}

}  // namespace
