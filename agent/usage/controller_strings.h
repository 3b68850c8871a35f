// The controller's manufacturer, product and serial-number strings and its
// release number, read from its USB descriptors at every enumeration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "agent/usage/usage_types.h"
#include "platform/usb.h"

namespace luma::agent::usage {

// The text of a string descriptor answer of `transferred` bytes: the low
// byte of each UTF-16LE unit after the 2-byte header, up to the first NUL.
// Empty when fewer than 2 bytes came (no header, no usable length).
std::optional<std::string> descriptorText(const uint8_t *answer, size_t transferred);

// GET_DESCRIPTOR for string `index` in US English, 128 bytes at most.
// Empty when the request fails.
std::optional<std::string> readStringDescriptor(platform::UsbDevice &device, uint8_t index);

// "%d.%d%d" of a release number: 0x0123 → "1.23", 0x1234 → "18.34".
std::string releaseText(uint16_t release);

// What the last enumeration read of the controller. Kept until the next
// enumeration; a disconnect does not clear it.
struct ControllerStrings {
  std::optional<std::string> vendor;
  std::optional<std::string> product;
  std::optional<std::string> serial;
  uint16_t release = 0;

  // Reads everything anew from `device`. When its indexes or release number
  // cannot be read the old values stay.
  void refresh(platform::UsbDevice &device);

  // Fills `info` and answers 0, or answers -1 and leaves it untouched when a
  // string is missing.
  int fill(UsbDeviceInfo &info) const;
};

}  // namespace luma::agent::usage
