// The controller on the USB bus: its IDs, its model name and the interfaces
// the package uses.
#pragma once

#include <cstdint>

namespace luma::protocol {

// pid.codes open-source vendor ID; 0x0009 is one of its test product IDs.
// Neither belongs to a real maker's product.
inline constexpr uint16_t kVendorId = 0x1209;
inline constexpr uint16_t kProductId = 0x0009;

// Model name: forms file names, notification names and bundle keys.
inline constexpr const char *kDeviceName = "LUMA-K90";

// Interface that a program claims to hold the controller exclusively.
// A second program that claims it is refused (kIOReturnExclusiveAccess).
inline constexpr int kSettingsInterface = 0;
// HID interface that carries the picture exchange.
inline constexpr int kHidInterface = 1;

// Language of the string descriptors the package reads (English, US).
inline constexpr uint16_t kStringLanguage = 0x0409;

}  // namespace luma::protocol
