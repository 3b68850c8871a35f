/*
 * Builds the byte images of the emulated controller's USB descriptors from a UsbIdentity. Small
 * helpers append little-endian fields and the fixed-layout interface, endpoint and HID class
 * descriptors. configurationDescriptor collects its body first, so that the total length can be
 * written ahead of it. String descriptors go from UTF-8 through code points to UTF-16LE.
 */
#include "emulator/model/usb_descriptors.h"

#include <algorithm>

namespace luma::emulator {
namespace {

// USB descriptor fields are little-endian.
void putU16(std::vector<uint8_t> &out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void putInterface(std::vector<uint8_t> &out, uint8_t number, uint8_t endpoints, uint8_t cls) {
  // Fields in order: length 9, type interface, number, alternate setting 0, endpoint count, class,
  // subclass 0, protocol 0, and no string.
  out.insert(out.end(), {9, 0x04, number, 0, endpoints, cls, 0, 0, 0});
}

void putEndpoint(std::vector<uint8_t> &out, uint8_t address) {
  // Fields in order: length 7, type endpoint, address and attributes, then wMaxPacketSize and
  // bInterval.
  out.insert(out.end(), {7, 0x05, address, 0x03});  // interrupt
  putU16(out, kHidEndpointSize);
  out.push_back(1);  // polling interval in ms
}

void putHidClassDescriptor(std::vector<uint8_t> &out) {
  // HID descriptor: bcdHID 1.11, country 0, and one class descriptor of type report (0x22), whose
  // length follows.
  out.insert(out.end(), {9, 0x21, 0x11, 0x01, 0, 1, 0x22});
  putU16(out, static_cast<uint16_t>(hidInterfaceReportDescriptor().size()));
}

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of continuation bytes. Stray continuation bytes (0x80-0xBF)
    // and 0xF8-0xFF give -1.
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    // Also requires every continuation byte to lie inside the string.
    bool valid = extra >= 0 && i + extra < s.size();
    for (int k = 1; valid && k <= extra; ++k)
      valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (!valid) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The lead-byte mask keeps 5, 4 or 3 bits. For example, C3 A9 gives 0x03, then (0x03 << 6) |
    // 0x29 = U+00E9.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace

std::vector<uint8_t> deviceDescriptor(const UsbIdentity &id) {
  // 18-byte device descriptor: bMaxPacketSize0 is 64 and there is one configuration.
  std::vector<uint8_t> d{18, 0x01};
  putU16(d, 0x0200);  // USB 2.0
  d.insert(d.end(), {id.deviceClass, id.deviceSubClass, id.deviceProtocol, 64});
  putU16(d, id.vendorId);
  putU16(d, id.productId);
  putU16(d, id.release);
  d.insert(d.end(), {kManufacturerIndex, kProductIndex, kSerialIndex, 1});
  return d;
}

std::vector<uint8_t> configurationDescriptor(const UsbIdentity &id) {
  std::vector<uint8_t> body;
  // The vendor interface 0 is always present and has no endpoints.
  putInterface(body, static_cast<uint8_t>(kSettingsInterface), 0, 0xFF);
  uint8_t interfaces = 1;
  if (id.controllerInterfaces) {
    putInterface(body, static_cast<uint8_t>(kHidInterface), 2, 0x03);
    putHidClassDescriptor(body);
    putEndpoint(body, kHidInEndpoint);
    putEndpoint(body, kHidOutEndpoint);
    interfaces = 2;
  }
  std::vector<uint8_t> d{9, 0x02};
  // wTotalLength counts this 9-byte header plus every descriptor in the body.
  putU16(d, static_cast<uint16_t>(9 + body.size()));
  // bMaxPower is counted in 2 mA units, so 250 means 500 mA.
  d.insert(d.end(), {interfaces, 1, 0, 0x80, 250});  // bus powered, 500 mA
  d.insert(d.end(), body.begin(), body.end());
  return d;
}

std::vector<uint8_t> sysfsDescriptors(const UsbIdentity &id) {
  auto all = deviceDescriptor(id);
  auto config = configurationDescriptor(id);
  all.insert(all.end(), config.begin(), config.end());
  return all;
}

std::vector<uint8_t> languageDescriptor() {
  // Language ID 0x0409, little-endian.
  return {4, 0x03, 0x09, 0x04};
}

std::vector<uint8_t> stringDescriptor(std::string_view utf8) {
  std::vector<uint8_t> units;
  for (char32_t cp : decodeUtf8(utf8)) {
    // Code points above U+FFFF become a surrogate pair. For example, U+1F600 minus 0x10000 is
    // 0xF600, which gives 0xD83D and then 0xDE00.
    if (cp > 0xFFFF) {
      cp -= 0x10000;
      putU16(units, static_cast<uint16_t>(0xD800 + (cp >> 10)));
      putU16(units, static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      putU16(units, static_cast<uint16_t>(cp));
    }
  }
  // At most 252 bytes (126 UTF-16 units), so bLength stays at most 254 and fits its byte.
  units.resize(std::min<size_t>(units.size(), 252));
  std::vector<uint8_t> d{static_cast<uint8_t>(2 + units.size()), 0x03};
  d.insert(d.end(), units.begin(), units.end());
  return d;
}

// The pointer points into `id` and is valid only while `id` lives.
const std::string *stringForIndex(const UsbIdentity &id, uint8_t index) {
  switch (index) {
    case kManufacturerIndex:
      return &id.manufacturer;
    case kProductIndex:
      return &id.product;
    case kSerialIndex:
      return &id.serial;
    default:
      return nullptr;
  }
}

const std::vector<uint8_t> &hidInterfaceReportDescriptor() {
  // Built once, on first call, and shared by every caller.
  static const std::vector<uint8_t> descriptor{
      0x06, 0x00, 0xFF,  // usage page: vendor defined
      0x09, 0x01,        // usage 1
      0xA1, 0x01,        // collection: application
      0x15, 0x00,        //   logical minimum 0
      0x26, 0xFF, 0x00,  //   logical maximum 255
      0x75, 0x08,        //   report size: 8 bits
      0x95, 0x40,        //   report count: 64
      0x09, 0x01,        //   usage 1
      0x81, 0x02,        //   input (data, variable, absolute)
      0x95, 0x40,        //   report count: 64
      0x09, 0x01,        //   usage 1
      0x91, 0x02,        //   output (data, variable, absolute)
      0xC0,              // end collection
  };
  return descriptor;
}

}  // namespace luma::emulator
