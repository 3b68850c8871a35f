// luma-k90-info: prints what the package sees of every connected LUMA-K90:
// its USB identity, strings and release number, and the answers of the
// controller's status reads.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/usb.h"
#include "protocol/effect_status.h"
#include "protocol/usb_identity.h"
#include "protocol/vendor_requests.h"

namespace {

using luma::IOReturn;
using luma::platform::UsbDevice;
using luma::platform::UsbDeviceRef;
namespace protocol = luma::protocol;

// The USB standard device-to-host request type and GET_DESCRIPTOR (6).
constexpr uint8_t kStandardIn = 0x80;
constexpr uint8_t kGetDescriptor = 6;

// bytes holds only what the device sent, empty when status is not success.
struct Read {
  IOReturn status = luma::kIOReturnError;
  std::vector<uint8_t> bytes;
};

// The buffer starts as wLength zeros; controlRequest lowers length to what was transferred, and
// the vector is cut to that, or to nothing on failure (asked 2, got 1, keeps 1).
Read statusRead(UsbDevice &device, uint16_t wValue, uint16_t wIndex, uint16_t wLength) {
  Read r;
  r.bytes.assign(wLength, 0);
  uint16_t length = wLength;
  r.status = device.controlRequest(protocol::kReadRequestType, protocol::kStatusRead, wValue,
                                   wIndex, r.bytes.data(), length);
  r.bytes.resize(r.status == luma::kIOReturnSuccess ? length : 0);
  return r;
}

// UTF-16LE string descriptor, shown as UTF-8.
std::string stringDescriptor(UsbDevice &device, uint8_t index) {
  // Index 0 means the device has no such string, so nothing is requested.
  if (index == 0) return "(none)";
  uint8_t buffer[128] = {};
  uint16_t length = sizeof buffer;
  // wValue carries descriptor type 3 in its high byte and the string index in its low byte; the
  // 128-byte buffer caps the read.
  IOReturn status =
      device.controlRequest(kStandardIn, kGetDescriptor, static_cast<uint16_t>(0x0300 | index),
                            protocol::kStringLanguage, buffer, length);
  // Bytes 0 and 1 are the descriptor's length and type, so text starts at byte 2.
  if (status != luma::kIOReturnSuccess || length < 2) return "(unreadable)";
  std::string text;
  // Uses the transferred length, not the descriptor's own length byte; a trailing odd byte is
  // dropped.
  for (size_t i = 2; i + 1 < length; i += 2) {
    unsigned unit = buffer[i] | (buffer[i + 1] << 8);
    // One, two or three UTF-8 bytes by code unit size; 0xE9 becomes C3 A9.
    if (unit < 0x80) {
      text += static_cast<char>(unit);
    } else if (unit < 0x800) {
      text += static_cast<char>(0xC0 | (unit >> 6));
      text += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | (unit >> 12));
      text += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return text;
}

std::string hexBytes(const Read &r) {
  // A failure shows the status as eight hex digits.
  if (r.status != luma::kIOReturnSuccess) {
    char failed[40];
    std::snprintf(failed, sizeof failed, "failed (0x%08X)", r.status);
    return failed;
  }
  std::string out;
  for (uint8_t b : r.bytes) {
    char hex[4];
    // Four chars fit two hex digits, the space and the terminator.
    std::snprintf(hex, sizeof hex, "%02X ", b);
    out += hex;
  }
  // Drops the last separator; an empty success reads " (0 bytes)".
  if (!out.empty()) out.pop_back();
  return out + " (" + std::to_string(r.bytes.size()) + " bytes)";
}

void printStatusReads(UsbDevice &device) {
  Read firmware = statusRead(device, 0, protocol::kFirmwareVersion, protocol::kShortStatusLength);
  std::printf("  firmware (0xC001):       %s", hexBytes(firmware).c_str());
  if (firmware.bytes.size() == 2)
    std::printf("  = version %u", firmware.bytes[0] | (firmware.bytes[1] << 8));
  std::printf("\n");
  // The channel number goes in wValue.
  for (uint16_t channel = 1; channel <= 2; ++channel) {
    Read selector =
        statusRead(device, channel, protocol::kInputSelector, protocol::kShortStatusLength);
    std::printf("  input selector ch%u:      %s", channel, hexBytes(selector).c_str());
    // Only the second byte of the answer is shown as the position.
    if (selector.bytes.size() == 2) std::printf("  = position %u", selector.bytes[1]);
    std::printf("\n");
  }
  Read serato = statusRead(device, 0, protocol::kSeratoActive, protocol::kShortStatusLength);
  std::printf("  Serato active (0xC004):  %s\n", hexBytes(serato).c_str());
  Read port = statusRead(device, 0, protocol::kPortInfo, protocol::kShortStatusLength);
  std::printf("  port (0xC006):           %s\n", hexBytes(port).c_str());
  Read startup = statusRead(device, 0, protocol::kStartupTool, protocol::kShortStatusLength);
  std::printf("  start-up tool (0x8003):  %s\n", hexBytes(startup).c_str());
  const struct {
    const char *name;
    uint16_t code;
  } banks[] = {{"bank A", protocol::kBankCodeA},
               {"bank B", protocol::kBankCodeB},
               {"temporary bank", protocol::kBankCodeTemporary}};
  for (const auto &bank : banks) {
    // wValue comes from the bank code through effectStatusValue; each read asks for
    // kEffectStatusSize bytes.
    Read fx = statusRead(device, protocol::effectStatusValue(bank.code),
                         protocol::kBeatEffectStatus, protocol::kEffectStatusSize);
    std::printf("  effects, %-15s %s\n", (std::string(bank.name) + ":").c_str(),
                hexBytes(fx).c_str());
  }
}

// Both identity reads must succeed and match the controller's vendor and product ID.
bool isController(UsbDevice &device) {
  uint16_t vendor = 0, product = 0;
  return device.vendorId(vendor) == luma::kIOReturnSuccess &&
         device.productId(product) == luma::kIOReturnSuccess && vendor == protocol::kVendorId &&
         product == protocol::kProductId;
}

// Getter results are ignored here; a field that could not be read prints as 0.
void printController(int number, UsbDevice &device) {
  uint16_t vendor = 0, product = 0, release = 0;
  uint32_t location = 0;
  uint8_t manufacturer = 0, productString = 0, serial = 0;
  device.vendorId(vendor);
  device.productId(product);
  device.releaseNumber(release);
  device.locationId(location);
  device.stringIndexes(manufacturer, productString, serial);
  std::printf("Controller %d\n", number);
  std::printf("  vendor ID 0x%04X, product ID 0x%04X, release %u.%u%u, location 0x%08X\n", vendor,
              product, release >> 8, (release >> 4) & 0xF, release & 0xF, location);
  std::printf("  manufacturer: %s\n", stringDescriptor(device, manufacturer).c_str());
  std::printf("  product:      %s\n", stringDescriptor(device, productString).c_str());
  std::printf("  serial:       %s\n", stringDescriptor(device, serial).c_str());
  printStatusReads(device);
}

}  // namespace

// Controllers are numbered from 0; the exit is 1 when none matched, whatever other USB devices are
// present.
int main() {
  int found = 0;
  for (const UsbDeviceRef &device : luma::platform::enumerateUsbDevices()) {
    if (!isController(*device)) continue;
    printController(found++, *device);
  }
  if (found == 0) {
    std::printf("No %s controller is connected.\n", protocol::kDeviceName);
    return 1;
  }
  return 0;
}
