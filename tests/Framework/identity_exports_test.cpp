// Lifecycle, identity, connection, port, device information and firmware
// exports, against fake controllers in a temporary HOME.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/USB/device_interface.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "tests/Framework/fake_usb.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

using luma::test::FakeBus;
using luma::test::FakeUsbDevice;
using luma::test::WireRequest;

namespace {

// Each test gets a temporary HOME and a FakeBus that replaces library enumeration; `refs` holds
// the references the test made, which TearDown releases while the bus still exists.
class IdentityExports : public ::testing::Test {
 protected:
  luma::test::TempFolder home;
  luma::test::ScopedEnv homeEnv{"HOME", home.path()};
  FakeBus bus;

  // A caller's own reference to a fake (as a program's device table holds).
  VLTDeviceInterfaceRef referenceTo(std::shared_ptr<FakeUsbDevice> device) {
    // Stored so that TearDown releases each wrapper exactly once.
    refs.push_back(luma::framework::makeDeviceInterface(device));
    return refs.back();
  }
  void TearDown() override {
    for (auto ref : refs) luma::framework::releaseDeviceInterface(ref);
  }
  std::vector<VLTDeviceInterfaceRef> refs;
};

TEST_F(IdentityExports, InitializeMarksTheUtilityArraysUnknown) {
  // The arrays are zeroed first, so 0xFF afterwards can only come from VLT_InitializeFramework.
  std::memset(_deviceSetting, 0, sizeof _deviceSetting);
  std::memset(_micEcho, 0, sizeof _micEcho);
  std::memset(_smoothEcho, 0, sizeof _smoothEcho);
  EXPECT_EQ(VLT_InitializeFramework(), 100u);
  for (uint8_t byte : _deviceSetting) EXPECT_EQ(byte, 0xFF);
  for (uint8_t byte : _micEcho) EXPECT_EQ(byte, 0xFF);
  for (uint8_t byte : _smoothEcho) EXPECT_EQ(byte, 0xFF);
  EXPECT_EQ(VLT_DeinitializeFramework(), 100u);
}

TEST_F(IdentityExports, DebugLevelIgnoresTheProductIdentifier) {
  uint32_t level = 0;
  // The level is set with 19 and read back with 21, showing that one level is shared whatever
  // identifier is passed.
  EXPECT_EQ(VLT_SetFrameworkDebugLevel(19, 2), 100u);
  EXPECT_EQ(VLT_GetFrameworkDebugLevel(21, &level), 100u);
  EXPECT_EQ(level, 2u);
  EXPECT_EQ(VLT_GetFrameworkDebugLevel(20, nullptr), 102u);
  // Restores the library-wide level for later tests.
  VLT_SetFrameworkDebugLevel(20, 0);
}

TEST_F(IdentityExports, ProductIdFromTheModelName) {
  struct Case {
    const char *name;
    uint32_t result;
  };
  // From these cases, the match ignores case and accepts the name inside longer text, while
  // "LUMA-K9", a space for the hyphen and the empty string are refused. 20 is written only on 100.
  const Case cases[] = {{"LUMA-K90", 100}, {"luma-k90", 100}, {"Veltran Luma-K90 MkII", 100},
                        {"LUMA-K9", 102},  {"LUMA K90", 102}, {"", 102}};
  for (const Case &c : cases) {
    uint32_t pid = 7;
    EXPECT_EQ(VLT_GetProductId(c.name, &pid), c.result) << c.name;
    EXPECT_EQ(pid, c.result == 100 ? 20u : 7u) << c.name;
  }
  uint32_t pid = 7;
  EXPECT_EQ(VLT_GetProductId(nullptr, &pid), 102u);
  EXPECT_EQ(pid, 7u);
  EXPECT_EQ(VLT_GetProductId("LUMA-K90", nullptr), 102u);
}

TEST_F(IdentityExports, WrongProductIdentifierIsRejectedBeforeAnything) {
  auto device = bus.plug();
  uint32_t word = 5;
  uint32_t info[4] = {5, 5, 5, 5};
  const char *text = nullptr;
  VLTDeviceInterfaceRef ref = referenceTo(device);
  // For both wrong identifiers, 19 and 21, every export fails before touching its outputs, the
  // device or HOME. VLT_IsUSBConnection gives 104, the same answer as "no controller" in
  // ConnectionState.
  for (uint32_t pid : {19u, 21u}) {
    EXPECT_EQ(VLT_IsUSBConnection(pid), 104u);
    EXPECT_EQ(VLT_GetPortInfo(pid, &word), 102u);
    EXPECT_EQ(VLT_GetPortInfoDevice(pid, ref, &word), 102u);
    EXPECT_EQ(VLT_GetDeviceInfoDevice(pid, ref, info), 102u);
    EXPECT_EQ(VLT_GetFirmwareVersionIndex(pid, &word), 102u);
    EXPECT_EQ(VLT_GetPkgVersionText(pid, &text), 102u);
    EXPECT_EQ(VLT_GetDriverVersionText(pid, &text), 102u);
    EXPECT_EQ(VLT_GetUtilityVersionText(pid, &text), 102u);
    EXPECT_EQ(VLT_GetLibraryVersionText(pid, &text), 102u);
  }
  EXPECT_EQ(word, 5u);
  EXPECT_EQ(info[0], 5u);
  EXPECT_TRUE(device->requests.empty());
  EXPECT_EQ(device->opens, 0);
  // No "Library" folder was created under HOME, so nothing was written to disk.
  EXPECT_FALSE(std::filesystem::exists(home / "Library"));
}

TEST_F(IdentityExports, ConnectionState) {
  EXPECT_EQ(VLT_IsUSBConnection(20), 104u);
  bus.plug();
  EXPECT_EQ(VLT_IsUSBConnection(20), 103u);
}

TEST_F(IdentityExports, PortInfoOfEveryControllerLastOneWins) {
  uint32_t port = 9;
  EXPECT_EQ(VLT_GetPortInfo(20, &port), 100u);
  // With no controller the call still answers 100 and writes 0 over the caller's 9.
  EXPECT_EQ(port, 0u) << "no controller: the stored 0 stays";

  auto first = bus.plug();
  auto second = bus.plug();
  first->answers[{0xC006, 0}] = {1, 0};
  // Every controller is read and the last one's answer stays: 1 from the first, then 0 from the
  // second.
  second->answers[{0xC006, 0}] = {0, 0};
  port = 9;
  EXPECT_EQ(VLT_GetPortInfo(20, &port), 100u);
  EXPECT_EQ(port, 0u);
  EXPECT_EQ(first->requests, (std::vector<WireRequest>{{0xC0, 0, 0, 0xC006, 2}}));

  // A failure on the second controller alone makes the whole call 102, even though the first one
  // answered.
  second->requestStatus = luma::kIOReturnNotResponding;
  EXPECT_EQ(VLT_GetPortInfo(20, &port), 102u);
  EXPECT_EQ(VLT_GetPortInfo(20, nullptr), 102u);
}

// Open statuses of a caller's device and what each export makes of them.
struct OpenCase {
  VLTIOReturn open;
  VLTIOReturn request;
  uint32_t portDevice;  // VLT_GetPortInfoDevice
  uint32_t deviceInfo;  // VLT_GetDeviceInfoDevice
  size_t portRequests;  // requests VLT_GetPortInfoDevice sent
  int portCloses;       // closes after VLT_GetPortInfoDevice
};

TEST_F(IdentityExports, DeviceReadsMapOpenAndReadOutcomes) {
  // Exclusive access gives 106 to the port read, with nothing sent or closed, yet device
  // information still reads when requests succeed. A failing request after a good open gives 107
  // to both exports, and any other open failure gives 107 to both with nothing sent.
  const OpenCase cases[] = {
      {VLT_IO_SUCCESS, VLT_IO_SUCCESS, 100, 100, 1, 1},
      {VLT_IO_EXCLUSIVE_ACCESS, VLT_IO_SUCCESS, 106, 100, 0, 0},
      {VLT_IO_SUCCESS, luma::kIOReturnNotResponding, 107, 107, 1, 1},
      {VLT_IO_EXCLUSIVE_ACCESS, luma::kIOReturnNotResponding, 106, 106, 0, 0},
      {luma::kIOReturnNotPrivileged, VLT_IO_SUCCESS, 107, 107, 0, 0},
  };
  for (const OpenCase &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << "open 0x" << c.open << " request 0x" << c.request);
    // A fresh fake for each case; earlier fakes stay plugged, but these reads go only through
    // `ref`.
    auto device = bus.plug();
    device->openStatus = c.open;
    device->requestStatus = c.request;
    device->answers[{0xC006, 0}] = {1, 0};
    // Answers are keyed by index and wValue. info[2] and info[3] take the second byte of the
    // 0xC002 answers for wValue 1 and 2: {0, 6} gives 6 and {0, 19} gives 19.
    device->answers[{0xC002, 1}] = {0, 6};
    device->answers[{0xC002, 2}] = {0, 19};
    VLTDeviceInterfaceRef ref = referenceTo(device);

    uint32_t port = 9;
    EXPECT_EQ(VLT_GetPortInfoDevice(20, ref, &port), c.portDevice);
    // On failure the port output is written with 0, not left at 9.
    EXPECT_EQ(port, c.portDevice == 100 ? 1u : 0u);
    EXPECT_EQ(device->requests.size(), c.portRequests);
    EXPECT_EQ(device->closes, c.portCloses);

    // The counters are cleared so that the figures below count only the device-information call.
    device->requests.clear();
    device->closes = 0;
    uint32_t info[4] = {9, 9, 9, 9};
    EXPECT_EQ(VLT_GetDeviceInfoDevice(20, ref, info), c.deviceInfo);
    if (c.deviceInfo == 100) {
      EXPECT_EQ(info[0], 1u);
      EXPECT_EQ(info[1], 0xFFFFFFFFu);
      EXPECT_EQ(info[2], 6u);
      EXPECT_EQ(info[3], 19u);
    } else {
      EXPECT_EQ(info[0], 0u);
      EXPECT_EQ(info[1], 0u);
    }
    // A device is closed only if its open succeeded.
    EXPECT_EQ(device->closes, c.open == VLT_IO_SUCCESS ? 1 : 0)
        << "exclusive access leaves the device as it is";
  }
}

TEST_F(IdentityExports, DeviceReadsNeedTheirArguments) {
  uint32_t port = 0;
  EXPECT_EQ(VLT_GetPortInfoDevice(20, nullptr, &port), 102u);
  EXPECT_EQ(VLT_GetPortInfoDevice(20, referenceTo(bus.plug()), nullptr), 102u);
  EXPECT_EQ(VLT_GetDeviceInfoDevice(20, nullptr, nullptr), 102u);
}

TEST_F(IdentityExports, DeviceInfoWithoutDeviceUsesControllerZero) {
  uint32_t info[4] = {9, 9, 9, 9};
  // A null device means controller zero; with no controller the call answers 107 and zeroes
  // info[0].
  EXPECT_EQ(VLT_GetDeviceInfoDevice(20, nullptr, info), 107u) << "no controller";
  EXPECT_EQ(info[0], 0u);

  auto device = bus.plug();
  device->answers[{0xC006, 0}] = {0, 0};
  device->answers[{0xC002, 1}] = {0, 23};
  device->answers[{0xC002, 2}] = {0, 2};
  EXPECT_EQ(VLT_GetDeviceInfoDevice(20, nullptr, info), 100u);
  EXPECT_EQ(info[1], 0xFFFFFFFFu);
  EXPECT_EQ(info[2], 23u);
  EXPECT_EQ(info[3], 2u);
  const std::vector<WireRequest> expected = {
      {0xC0, 0, 0, 0xC006, 2}, {0xC0, 0, 1, 0xC002, 2}, {0xC0, 0, 2, 0xC002, 2}};
  EXPECT_EQ(device->requests, expected);
  EXPECT_EQ(device->opens, 0) << "library enumeration sends on the unopened interface";
}

TEST_F(IdentityExports, FirmwareVersion) {
  uint32_t version = 5;
  EXPECT_EQ(VLT_GetFirmwareVersionIndex(20, &version), 100u);
  EXPECT_EQ(version, 5u) << "no controller: output untouched";

  auto device = bus.plug();
  // The answer is read low byte first: {0x34, 0x12} gives 0x1234.
  device->answers[{0xC001, 0}] = {0x34, 0x12};
  EXPECT_EQ(VLT_GetFirmwareVersionIndex(20, &version), 100u);
  EXPECT_EQ(version, 0x1234u);
  EXPECT_EQ(device->requests, (std::vector<WireRequest>{{0xC0, 0, 0, 0xC001, 2}}));

  device->requestStatus = luma::kIOReturnNotResponding;
  EXPECT_EQ(VLT_GetFirmwareVersionIndex(20, &version), 102u);
  // A failed read answers 102 and writes 1078 into the output.
  EXPECT_EQ(version, 1078u);
  EXPECT_EQ(VLT_GetFirmwareVersionIndex(20, nullptr), 102u);
}

}  // namespace
