// How the emulated controller shows itself on the USB bus. The emulator
// types its numbers itself, apart from the package's protocol headers: it
// is the independent model that the package's tests are checked against.
#pragma once

#include <cstdint>

namespace luma::emulator {

inline constexpr uint16_t kVendorId = 0x1209;
inline constexpr uint16_t kProductId = 0x0009;
inline constexpr const char *kDeviceName = "LUMA-K90";

// Interface 0: vendor-specific, claimed by a program that holds the
// controller; interface 1: HID, the picture exchange.
inline constexpr int kSettingsInterface = 0;
inline constexpr int kHidInterface = 1;

}  // namespace luma::emulator
