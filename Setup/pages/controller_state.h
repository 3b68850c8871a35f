// The controller's state as the window last saw it, shared by the window
// controller (which keeps it current) and the pages (which draw from it).
#pragma once

#include <array>
#include <cstdint>

namespace luma::setup {

inline constexpr int kInputTab = 0;
inline constexpr int kOutputTab = 1;
inline constexpr int kEffectTab = 2;
inline constexpr int kPreferencesTab = 3;
inline constexpr int kAboutTab = 4;

inline constexpr uint8_t kNoUsbPort = 255;

struct ControllerState {
  int32_t numOfDevices = 0;      // controllers the window shows
  int currentTab = kInputTab;    // 4 and above: About
  uint8_t usbPort = kNoUsbPort;  // the controller's port the computer uses
  int32_t certifyLevel = 0;      // non-zero while device information answers
  std::array<uint8_t, 5> sw{};   // switch positions: 0, 1 and again in 2, 3

  bool connected() const { return numOfDevices > 0; }
  bool onRoutingTab() const { return currentTab == kInputTab || currentTab == kOutputTab; }
};

}  // namespace luma::setup
