// The call frame: lock around the device and file steps, the file step's
// merge, and the result codes of each device-step form.
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "Framework/Class/call_frame.h"
#include "Framework/Class/settings_file.h"
#include "Framework/USB/device_interface.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "platform/plist.h"
#include "tests/Framework/fake_usb.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

using namespace luma::framework;
using luma::platform::PlistDict;
using luma::test::FakeBus;
using luma::test::FakeUsbDevice;
using luma::test::WireRequest;

namespace {

// Each test gets a fresh temporary HOME through the environment and its own fake bus, so settings
// files, the lock file and plugged controllers never carry over from one test to the next.
class CallFrameTest : public ::testing::Test {
 protected:
  luma::test::TempFolder home;
  luma::test::ScopedEnv homeEnv{"HOME", home.path()};
  FakeBus bus;

  // The lock file's presence is how these tests tell whether the frame holds the settings lock at
  // a given moment.
  static bool lockFileExists() { return std::filesystem::exists(settingsLockPath()); }
  // Only some tests create the Preferences folder; the lock test shows the lock file appears only
  // when that folder already exists.
  void makePreferences() { std::filesystem::create_directories(home / "Library/Preferences"); }
};

TEST_F(CallFrameTest, BroadcastSetterReachesEveryControllerAndStoresInOrder) {
  makePreferences();
  PlistDict existing;
  existing.setInteger("posx", 120);
  existing.setBool("launch", true);
  ASSERT_TRUE(writeSettings(existing));

  auto first = bus.plug();
  auto second = bus.plug();
  // The second controller's failing write still leaves the call's result at 100, so a broadcast
  // write does not report per-controller failures.
  second->requestStatus = luma::kIOReturnNotResponding;  // ignored
  std::vector<std::string> seen;
  const uint32_t result = runCallFrame(
      {.deviceStep = broadcastWrite({{SetFADERSTARTSetting, 0x0300}}),
       .store = {{"FaderStartMode", 1}, {"FaderStartSync", 1}},
       .notify = [&] {
         // The notification runs while the lock is still held and after the store step has written
         // its keys.
         seen.push_back(lockFileExists() ? "notify locked" : "notify unlocked");
         seen.push_back(readSettings().has("FaderStartSync") ? "after store" : "before store");
       }});
  EXPECT_EQ(result, 100u);
  EXPECT_EQ(seen, (std::vector<std::string>{"notify locked", "after store"}));
  EXPECT_FALSE(lockFileExists()) << "unlocked on return";
  for (const auto &device : {first, second}) {
    EXPECT_EQ(device->requests, (std::vector<WireRequest>{{0x40, 3, 0x0300, 0xC213, 0}}));
    // A broadcast write reaches each controller without opening it.
    EXPECT_EQ(device->opens, 0);
  }
  const PlistDict stored = readSettings();
  EXPECT_EQ(stored.getInteger("FaderStartMode"), 1);
  EXPECT_EQ(stored.getInteger("FaderStartSync"), 1);
  EXPECT_EQ(stored.getInteger("posx"), 120) << "other programs' keys survive";
  EXPECT_EQ(stored.getBool("launch"), true);
}

TEST_F(CallFrameTest, SetterWithoutControllerStillStoresAndCreatesTheFolder) {
  // No Preferences folder exists here; the store step creates it and writes the file with mode
  // 0600.
  const uint32_t result = runCallFrame(
      {.deviceStep = broadcastWrite({{SetPADModeSetting, 0x0100}}), .store = {{"PADMode", 1}}});
  EXPECT_EQ(result, 100u);
  EXPECT_EQ(readSettings().getInteger("PADMode"), 1);
  struct stat info {};
  ASSERT_EQ(::stat(settingsFilePath().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CallFrameTest, BrokenSettingsFileIsReplacedByTheNewKeys) {
  // A file that does not parse reads as an empty dictionary, so the store leaves only the new key
  // in it.
  luma::test::writeFile(settingsFilePath(), "not a property list");
  EXPECT_EQ(readSettings().size(), 0u);
  runCallFrame({.store = {{"TimeDispMode", 0}}});
  const PlistDict stored = readSettings();
  EXPECT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.getInteger("TimeDispMode"), 0);
}

TEST_F(CallFrameTest, LockIsHeldDuringTheDeviceStepWhenItCanBeCreated) {
  // The lock file can only be created once Preferences exists, hence the folder before the frame.
  makePreferences();
  bool lockedInside = false;
  runCallFrame({.deviceStep = [&] {
    lockedInside = lockFileExists();
    return VLT_RESULT_SUCCESS;
  }});
  EXPECT_TRUE(lockedInside);
  EXPECT_FALSE(lockFileExists());
}

TEST_F(CallFrameTest, FinishSeesTheDeviceResultAfterTheNotification) {
  std::vector<std::string> order;
  const uint32_t result = runCallFrame({.deviceStep =
                                            [&] {
                                              order.push_back("device");
                                              return VLT_RESULT_SUCCESS;
                                            },
                                        .notify = [&] { order.push_back("notify"); },
                                        .finish =
                                            [&](uint32_t soFar) {
                                              order.push_back("finish " + std::to_string(soFar));
                                              // The finish step receives the device step's result
                                              // (100) and its return becomes the call's result,
                                              // here 101.
                                              return VLT_RESULT_ROUTING_WARNING;
                                            }});
  EXPECT_EQ(result, 101u);
  EXPECT_EQ(order, (std::vector<std::string>{"device", "notify", "finish 100"}));
}

// One row of the single-write table: whether to send, the fake open and request statuses, then the
// expected result, number of requests seen on the wire and number of closes.
struct SingleWriteCase {
  bool send;
  VLTIOReturn open;
  VLTIOReturn write;
  uint32_t result;
  size_t requests;
  int closes;
};

TEST_F(CallFrameTest, SingleWriteResults) {
  // With an ordinary open a stalled write gives 107; after an exclusive-access open the same stall
  // gives 106 and the device is never closed; a refused open sends nothing and gives 107; with
  // send false nothing is sent and the result is 100.
  const SingleWriteCase cases[] = {
      {false, VLT_IO_SUCCESS, VLT_IO_SUCCESS, 100, 0, 0},
      {true, VLT_IO_SUCCESS, VLT_IO_SUCCESS, 100, 2, 1},
      {true, VLT_IO_SUCCESS, luma::kIOUSBPipeStalled, 107, 1, 1},
      {true, VLT_IO_EXCLUSIVE_ACCESS, VLT_IO_SUCCESS, 100, 2, 0},
      {true, VLT_IO_EXCLUSIVE_ACCESS, luma::kIOUSBPipeStalled, 106, 1, 0},
      {true, luma::kIOReturnNotPrivileged, VLT_IO_SUCCESS, 107, 0, 0},
  };
  // The stored value rises with every case, so each case proves its own store happened whatever
  // the device result.
  int stored = 0;
  for (const SingleWriteCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "send " << c.send << std::hex << " open 0x" << c.open
                                    << " write 0x" << c.write);
    auto device = bus.plug();
    device->openStatus = c.open;
    device->requestStatus = c.write;
    VLTDeviceInterfaceRef ref = makeDeviceInterface(device);
    const uint32_t result = runCallFrame(
        {.deviceStep = singleWrite(
             ref, c.send, {{SetFXBANKBFXModeSetting, 0x9608}, {SetFXBANKBFXModeSetting, 0x9708}}),
         .store = {{"TEMP_BFX5_SliderM", ++stored}}});
    EXPECT_EQ(result, c.result);
    // A stall on the first of the two writes leaves one request, so the second is not attempted.
    EXPECT_EQ(device->requests.size(), c.requests) << "stops at the first failure";
    EXPECT_EQ(device->closes, c.closes);
    EXPECT_EQ(readSettings().getInteger("TEMP_BFX5_SliderM"), stored)
        << "stored whatever the result";
    releaseDeviceInterface(ref);
  }
}

TEST_F(CallFrameTest, SingleWriteWithoutDeviceUsesControllerZero) {
  // With no device given and nothing plugged there is no controller zero, so the call gives 107.
  EXPECT_EQ(runCallFrame({.deviceStep = singleWrite(nullptr, true, {{SetBfxQ5Mode, 0x8001}})}),
            107u)
      << "no controller";
  auto first = bus.plug();
  auto second = bus.plug();
  EXPECT_EQ(runCallFrame({.deviceStep = singleWrite(nullptr, true, {{SetBfxQ5Mode, 0x8001}})}),
            100u);
  // The null device resolves to the first plugged controller only; wIndex 0xC21F is
  // kBeatEffectQ5Mode.
  EXPECT_EQ(first->requests, (std::vector<WireRequest>{{0x40, 3, 0x8001, 0xC21F, 0}}));
  EXPECT_TRUE(second->requests.empty());

  first->requestStatus = luma::kIOUSBPipeStalled;
  // The outcome separates whether anything was sent from the write status; resultOf maps a sent
  // but stalled write to 107.
  const SingleWriteOutcome outcome = sendToOneController(nullptr, true, {{SetBfxQ5Mode, 1}});
  EXPECT_TRUE(outcome.sent);
  EXPECT_EQ(outcome.writeStatus, luma::kIOUSBPipeStalled);
  EXPECT_EQ(resultOf(outcome), 107u);
}

TEST_F(CallFrameTest, BroadcastReadLastControllerWinsAndFailureEndsIt) {
  uint32_t out = 42;
  // The reader rejects answers above 1 so that an out-of-range byte ends the broadcast read.
  auto readFirstByte = [](VLTDeviceInterfaceRef d) -> std::optional<uint32_t> {
    uint8_t answer[2] = {0, 0};
    uint16_t length = 2;
    if (GetSeratoActiveInfo(d, answer, &length) != VLT_IO_SUCCESS || answer[0] > 1) {
      return std::nullopt;
    }
    return answer[0];
  };
  EXPECT_EQ(runCallFrame({.deviceStep = broadcastRead(readFirstByte, &out)}), 100u);
  EXPECT_EQ(out, 42u) << "no controller: output as it was";

  auto first = bus.plug();
  auto second = bus.plug();
  first->answers[{0xC004, 0}] = {1, 0};
  second->answers[{0xC004, 0}] = {0, 0};
  EXPECT_EQ(runCallFrame({.deviceStep = broadcastRead(readFirstByte, &out)}), 100u);
  // Controllers are read in order and each success overwrites the output, so the second
  // controller's 0 wins.
  EXPECT_EQ(out, 0u);

  second->answers[{0xC004, 0}] = {2, 0};  // out of range
  out = 42;
  // The second controller's rejected answer ends the read with 102, while the first controller's 1
  // was already written to the output.
  EXPECT_EQ(runCallFrame({.deviceStep = broadcastRead(readFirstByte, &out)}), 102u);
  EXPECT_EQ(out, 1u) << "the first controller's value was stored before";
}

// One call walks the bus once however many controllers it reaches and
// however often it counts and opens them (a routing setter counts, writes
// to each, then reads each back); calls outside a frame walk each time.
TEST_F(CallFrameTest, OneBusWalkPerCall) {
  std::vector<std::shared_ptr<FakeUsbDevice>> plugged;
  for (size_t controllers : {0, 1, 8}) {
    while (plugged.size() < controllers) plugged.push_back(bus.plug());
    for (const auto &device : plugged) device->requests.clear();
    // The fake bus counts enumerations in a static counter, reset before each measured call.
    FakeBus::enumerations() = 0;
    uint32_t out = 0;
    const uint32_t result = runCallFrame(
        {.deviceStep = broadcastWrite({{SetPADModeSetting, 0x0100}}), .finish = [&](uint32_t) {
           return broadcastRead([](VLTDeviceInterfaceRef) { return std::optional<uint32_t>(1); },
                                &out)();
         }});
    EXPECT_EQ(result, 100u);
    // The finish step's broadcast read reuses the frame's single bus walk, for 0, 1 and 8
    // controllers alike.
    EXPECT_EQ(FakeBus::enumerations(), 1) << controllers << " controllers";
    for (const auto &device : plugged) EXPECT_EQ(device->requests.size(), 1u);
    EXPECT_EQ(out, controllers > 0 ? 1u : 0u);

    FakeBus::enumerations() = 0;
    CheckUSBAudio(20);
    USBPipes pipes{nullptr, 20};
    open_pipes(&pipes, 0);
    closeUSB(&pipes);
    // CheckUSBAudio and open_pipes are each called outside a frame, so the two calls give two
    // walks.
    EXPECT_EQ(FakeBus::enumerations(), 2) << "outside a call each export walks";
  }
}

TEST_F(CallFrameTest, StoredGetterReportsDefaultOrLowByte) {
  uint32_t out = 99;
  // A missing key reports the default, 0, with result 100.
  EXPECT_EQ(storedLowByte("PADMode", 0, &out), 100u);
  EXPECT_EQ(out, 0u);
  runCallFrame({.store = {{"PADMode", 257}}});
  EXPECT_EQ(storedLowByte("PADMode", 0, &out), 100u);
  // 257 is 0x101, so only its low byte, 1, comes back.
  EXPECT_EQ(out, 1u);
}

}  // namespace
