// list: the connected controllers, read over USB: where they sit, their
// identity and firmware, and whether another program holds them.
#include <cstdio>

#include "platform/io_return.h"
#include "platform/usb.h"
#include "protocol/usb_identity.h"
#include "protocol/vendor_requests.h"
#include "tools/luma-k90/commands.h"
#include "tools/luma-k90/output.h"

namespace luma::cli {
namespace {

using platform::UsbDevice;

// bmRequestType of a standard device-to-host request: direction bit set, type and recipient zero.
constexpr uint8_t kStandardIn = 0x80;
constexpr uint8_t kGetDescriptor = 6;
// Descriptor type 3 in wValue's high byte; stringOf ORs the string index into the low byte.
constexpr uint16_t kStringDescriptor = 0x0300;

// firmware and port stay empty when their status read fails; held is true only when opening the
// device reported exclusive access.
struct ControllerInfo {
  uint32_t location = 0;
  uint16_t release = 0;
  std::optional<uint16_t> firmware;
  std::optional<uint8_t> port;
  std::string manufacturer, product, serial;
  bool held = false;
};

// Vendor read of exactly two bytes; a failed request or a shorter answer gives nullopt rather than
// a partly filled array.
std::optional<std::array<uint8_t, 2>> statusRead(UsbDevice &device, uint16_t wIndex) {
  std::array<uint8_t, 2> answer{};
  uint16_t length = protocol::kShortStatusLength;
  if (device.controlRequest(protocol::kReadRequestType, protocol::kStatusRead, 0, wIndex,
                            answer.data(), length) != kIOReturnSuccess ||
      length != protocol::kShortStatusLength)
    return {};
  return answer;
}

// A UTF-16LE string descriptor as UTF-8; empty when absent or unreadable.
std::string stringOf(UsbDevice &device, uint8_t index) {
  // Index 0 means the device names no such string; a descriptor request for index 0 would return
  // the language table instead.
  if (index == 0) return {};
  uint8_t buffer[256] = {};
  // length goes in as the buffer size; as statusRead's check shows, it comes back as the count
  // read, and the loop below is bounded by it.
  uint16_t length = sizeof buffer;
  if (device.controlRequest(kStandardIn, kGetDescriptor, kStringDescriptor | index,
                            protocol::kStringLanguage, buffer, length) != kIOReturnSuccess)
    return {};
  std::string text;
  // Starts at byte 2 to skip the descriptor's length and type, then encodes each UTF-16 unit as
  // one to three UTF-8 bytes: 0x00E9 becomes C3 A9.
  for (size_t i = 2; i + 1 < length; i += 2) {
    const unsigned unit = buffer[i] | (buffer[i + 1] << 8);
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

// Both ID reads must succeed and both must match the protocol's vendor and product.
bool isController(UsbDevice &device) {
  uint16_t vendor = 0, product = 0;
  return device.vendorId(vendor) == kIOReturnSuccess &&
         device.productId(product) == kIOReturnSuccess && vendor == protocol::kVendorId &&
         product == protocol::kProductId;
}

ControllerInfo infoOf(UsbDevice &device) {
  ControllerInfo info;
  device.locationId(info.location);
  device.releaseNumber(info.release);
  uint8_t manufacturer = 0, product = 0, serial = 0;
  device.stringIndexes(manufacturer, product, serial);
  info.manufacturer = stringOf(device, manufacturer);
  info.product = stringOf(device, product);
  info.serial = stringOf(device, serial);
  // The two status bytes are little-endian: 0x05, 0x01 gives firmware 0x0105.
  if (auto firmware = statusRead(device, protocol::kFirmwareVersion))
    info.firmware = static_cast<uint16_t>((*firmware)[0] | ((*firmware)[1] << 8));
  // Only the first byte of the port answer is kept.
  if (auto port = statusRead(device, protocol::kPortInfo)) info.port = (*port)[0];
  // Holding it briefly is the one way to learn whether another program does.
  const IOReturn opened = device.open();
  info.held = opened == kIOReturnExclusiveAccess;
  if (opened == kIOReturnSuccess) device.close();
  // The connection is closed whether or not the open succeeded.
  device.closeConnection();
  return info;
}

// Zero-padded uppercase hex with a 0x prefix: hex(0x105, 4) gives "0x0105".
std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// Binary-coded release: 0x0123 gives "1.23". The high byte is printed as a plain number, so 0x1000
// gives "16.00".
std::string releaseText(uint16_t bcd) {
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u%u", bcd >> 8, (bcd >> 4) & 0xF, bcd & 0xF);
  return text;
}

picojson::value jsonOf(const ControllerInfo &c) {
  JsonObject o;
  o["location"] = picojson::value(hex(c.location, 8));
  o["release"] = picojson::value(releaseText(c.release));
  // An unread firmware or port becomes JSON null, not a missing key.
  o["firmware"] = c.firmware ? picojson::value(hex(*c.firmware, 4)) : picojson::value();
  o["port"] = c.port ? jsonNumber(*c.port) : picojson::value();
  o["manufacturer"] = picojson::value(c.manufacturer);
  o["product"] = picojson::value(c.product);
  o["serial"] = picojson::value(c.serial);
  o["held"] = picojson::value(c.held);
  return picojson::value(o);
}

void printHuman(int number, const ControllerInfo &c) {
  std::printf("Controller %d at %s: %s %s, serial %s\n", number, hex(c.location, 8).c_str(),
              c.manufacturer.c_str(), c.product.c_str(), c.serial.c_str());
  printRow("USB port", c.port ? std::to_string(*c.port) : "(unreadable)");
  printRow("firmware", c.firmware ? hex(*c.firmware, 4) : "(unreadable)");
  printRow("release", releaseText(c.release));
  printRow("held by another program", c.held ? "yes" : "no");
}

// In JSON mode no controllers gives an empty array, with no message; in text mode controllers are
// numbered from 1 in enumeration order.
int runList(Context &ctx) {
  std::vector<ControllerInfo> found;
  for (const platform::UsbDeviceRef &device : platform::enumerateUsbDevices()) {
    if (isController(*device)) found.push_back(infoOf(*device));
  }
  if (ctx.json) {
    JsonArray list;
    for (const ControllerInfo &c : found) list.push_back(jsonOf(c));
    printJson(picojson::value(list));
    return kExitDone;
  }
  if (found.empty()) std::printf("No %s controller is connected.\n", protocol::kDeviceName);
  for (size_t i = 0; i < found.size(); ++i) printHuman(static_cast<int>(i) + 1, found[i]);
  return kExitDone;
}

}  // namespace

void addListCommand(CLI::App &app, Context &ctx, int &exitCode) {
  app.add_subcommand("list", "The connected controllers")->callback([&] {
    exitCode = runList(ctx);
  });
}

}  // namespace luma::cli
