// HID device watching: which udev HID_ID values name the controller.
#include "platform/hid_watcher.h"

#include <gtest/gtest.h>

namespace luma::platform {
namespace {

TEST(HidDeviceMatching, HidIdNamesVendorAndProduct) {
  const std::pair<const char *, bool> cases[] = {
      {"0003:00001209:00000009", true},
      {"0005:00001209:00000009", true},  // another bus, same device
      {"0003:00001209:0000000A", false},
      {"0003:0000120A:00000009", false},
      {"garbage", false},
      {nullptr, false}};
  for (const auto &[hidId, matches] : cases) {
    EXPECT_EQ(hidIdMatches(hidId, 0x1209, 0x0009), matches) << (hidId ? hidId : "null");
  }
}

}  // namespace
}  // namespace luma::platform
