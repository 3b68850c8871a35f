// USB descriptors of the emulated controller: device, configuration, string
// descriptors and the report descriptor of its HID interface.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/model/usb_identity.h"

namespace luma::emulator {

// What the bus sees of one emulated USB device.
struct UsbIdentity {
  uint16_t vendorId = kVendorId;
  uint16_t productId = kProductId;
  uint16_t release = 0x0100;  // bcdDevice
  uint8_t deviceClass = 0xEF;
  uint8_t deviceSubClass = 0x02;
  uint8_t deviceProtocol = 0x01;
  std::string manufacturer = "Veltran";
  std::string product = kDeviceName;
  std::string serial = "K90000001";
  // true: the controller's interfaces (vendor settings interface and HID
  // interface); false: a single vendor interface without endpoints.
  bool controllerInterfaces = true;
};

// String descriptor indexes used in the device descriptor.
inline constexpr uint8_t kManufacturerIndex = 1;
inline constexpr uint8_t kProductIndex = 2;
inline constexpr uint8_t kSerialIndex = 3;

inline constexpr uint8_t kHidInEndpoint = 0x81;
inline constexpr uint8_t kHidOutEndpoint = 0x02;
inline constexpr uint16_t kHidEndpointSize = 64;

std::vector<uint8_t> deviceDescriptor(const UsbIdentity &id);
std::vector<uint8_t> configurationDescriptor(const UsbIdentity &id);
// Device descriptor followed by the configuration descriptor, as the
// kernel shows them in sysfs ("descriptors").
std::vector<uint8_t> sysfsDescriptors(const UsbIdentity &id);

// String descriptor 0: the list of languages (US English only).
std::vector<uint8_t> languageDescriptor();
// A string descriptor holding `utf8` as UTF-16LE (cut to 126 characters).
std::vector<uint8_t> stringDescriptor(std::string_view utf8);
// The text behind a string index, or nullptr when the index is unknown.
const std::string *stringForIndex(const UsbIdentity &id, uint8_t index);

// Report descriptor of the HID interface: one vendor-defined input and one
// output report of 64 bytes, no report IDs.
const std::vector<uint8_t> &hidInterfaceReportDescriptor();

}  // namespace luma::emulator
