/*
 * Reads a USB controller's vendor, product and serial strings and its release number for usage
 * reports. refresh() asks the device for its string indexes and release, then fetches each string
 * descriptor in US English; fill() copies them into a UsbDeviceInfo only when all three strings
 * were read.
 */
#include "agent/usage/controller_strings.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace luma::agent::usage {

namespace {

constexpr uint8_t kRequestTypeStandardIn = 0x80;
constexpr uint8_t kGetDescriptor = 6;
constexpr uint16_t kStringDescriptorType = 3;
constexpr uint16_t kUsEnglish = 0x0409;
constexpr uint16_t kDescriptorBufferSize = 128;

}  // namespace

std::optional<std::string> descriptorText(const uint8_t *answer, size_t transferred) {
  if (transferred < 2) return std::nullopt;
  // Skips the two-byte header and counts whole UTF-16 units from `transferred`, not from the
  // descriptor's own length byte: 10 bytes give (10 - 1) / 2 = 4 units, at bytes 2, 4, 6 and 8.
  const size_t units = (transferred - 1) / 2;
  std::string text;
  text.reserve(units);
  for (size_t k = 0; k < units; ++k) {
    // Keeps only each unit's low byte and stops at the first zero one.
    const char low = static_cast<char>(answer[2 + 2 * k]);
    if (low == '\0') break;
    text.push_back(low);
  }
  // Exactly two bytes give an empty string rather than nothing.
  return text;
}

std::optional<std::string> readStringDescriptor(platform::UsbDevice &device, uint8_t index) {
  std::array<uint8_t, kDescriptorBufferSize> buffer{};
  uint16_t length = kDescriptorBufferSize;
  const IOReturn result =
      device.controlRequest(kRequestTypeStandardIn, kGetDescriptor,
                            static_cast<uint16_t>((kStringDescriptorType << 8) | index), kUsEnglish,
                            buffer.data(), length);
  if (result != kIOReturnSuccess) return std::nullopt;
  // Never past the buffer, whatever length the lower layer reports.
  return descriptorText(buffer.data(), std::min<size_t>(length, buffer.size()));
}

std::string releaseText(uint16_t release) {
  char text[16];
  // Example: 0x0210 gives "2.10"; the high byte is printed whole in decimal, so 0x1234 gives
  // "18.34".
  std::snprintf(text, sizeof text, "%d.%d%d", release >> 8, (release >> 4) & 0xF, release & 0xF);
  return text;
}

void ControllerStrings::refresh(platform::UsbDevice &device) {
  uint8_t vendorIndex = 0, productIndex = 0, serialIndex = 0;
  uint16_t newRelease = 0;
  if (device.stringIndexes(vendorIndex, productIndex, serialIndex) != kIOReturnSuccess ||
      device.releaseNumber(newRelease) != kIOReturnSuccess)
    return;
  release = newRelease;
  vendor = readStringDescriptor(device, vendorIndex);
  product = readStringDescriptor(device, productIndex);
  serial = readStringDescriptor(device, serialIndex);
}

int ControllerStrings::fill(UsbDeviceInfo &info) const {
  if (!vendor || !product || !serial) return -1;
  info.vendorName = vendor;
  info.productName = product;
  info.productSerial = serial;
  info.deviceVersion = releaseText(release);
  return 0;
}

}  // namespace luma::agent::usage
