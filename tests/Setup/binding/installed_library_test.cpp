// The binding layer on the installed settings library with an emulated
// controller: start-up binding, a read, a slot sent again, and a change
// callback arriving through the notification descriptor.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "Setup/binding/change_callbacks.h"
#include "Setup/binding/init_binding.h"
#include "Setup/binding/wrappers.h"
#include "emulator/testbed/test_bed.h"
#include "tests/support/installed_package.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace luma::setup {
namespace {

constexpr uint8_t kVendorOut = 0x40;
constexpr uint8_t kSettingWrite = 3;
constexpr uint16_t kSlotItemWrite = 0xC20E;

class RecordingWindow : public OutputChangeListener {
 public:
  void setOutput(uint32_t output, uint32_t value, bool doCommand) override {
    changes.push_back({output, value, doCommand ? 1u : 0u});
  }
  std::vector<std::vector<uint32_t>> changes;
};

size_t slotItemWrites(emulator::TestBed &bed, int controller) {
  const std::vector<emulator::LoggedRequest> entries = bed.log().entriesOf(controller);
  return std::count_if(entries.begin(), entries.end(), [](const emulator::LoggedRequest &r) {
    return r.bmRequestType == kVendorOut && r.bRequest == kSettingWrite &&
           r.wIndex == kSlotItemWrite;
  });
}

// Dispatches the library's notifications until the window saw a change or
// fifteen seconds passed.
void dispatchUntilChanged(const RecordingWindow &window) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (window.changes.empty() && std::chrono::steady_clock::now() < deadline) {
    pollfd watched{VLT_GetNotificationFd(), POLLIN, 0};
    if (watched.fd < 0 || poll(&watched, 1, 100) <= 0) continue;
    VLT_DispatchNotifications();
  }
}

TEST(InstalledLibraryTest, WrappersReachTheEmulatedController) {
  luma::test::TempFolder folder;
  const std::string root = luma::test::installPackageRoot(folder.path() + "/root");
  ASSERT_FALSE(root.empty()) << "package could not be installed";
  luma::test::ScopedEnv packageRoot("LUMA_K90_ROOT", root);
  luma::test::ScopedEnv home("HOME", folder.path());
  luma::test::ScopedSessionBus bus;
  ASSERT_TRUE(bus.running());
  emulator::TestBed bed;
  ASSERT_TRUE(bed.valid()) << bed.error();
  emulator::PlugConfig plugged;
  plugged.firmware = 0x0210;
  const int controller = bed.plug(plugged);

  ASSERT_TRUE(InitZMXSetup());
  EXPECT_EQ(VLT_IsUSBConnection(kSetupProductId), VLT_RESULT_CONNECTED);
  uint32_t firmware = 0;
  EXPECT_EQ(VLT_GetFirmwareVersionIndex(kSetupProductId, &firmware), 100u);
  EXPECT_EQ(firmware, 0x0210u);

  // The stored (default) items of a slot go to the controller again.
  const size_t before = slotItemWrites(bed, controller);
  EXPECT_EQ(VLT_SetCurrentFxBankBFX(kSetupProductId, nullptr, 0, 1), 100u);
  EXPECT_EQ(slotItemWrites(bed, controller), before + 4);

  // A routing change made through the library comes back to the window.
  RecordingWindow window;
  registerChangeCallbacks(&window);
  EXPECT_EQ(VLT_SetBoostLevelIndex(kSetupProductId, 2), 100u);
  dispatchUntilChanged(window);
  EXPECT_EQ(window.changes, (std::vector<std::vector<uint32_t>>{{kOutputLevelOutput, 2, 0}}));
  unregisterChangeCallbacks();
}

}  // namespace
}  // namespace luma::setup
