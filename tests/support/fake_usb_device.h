// An in-process stand-in for a USB device: it records every control request
// as sent on the wire, answers vendor reads from a table and string
// descriptor requests from another, and can be told to fail.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/io_return.h"
#include "platform/usb.h"
#include "protocol/usb_identity.h"

namespace luma::test {

struct WireRequest {
  uint8_t bmRequestType;
  uint8_t bRequest;
  uint16_t wValue;
  uint16_t wIndex;
  uint16_t wLength;
  bool operator==(const WireRequest &) const = default;
};

class FakeUsbDevice : public platform::UsbDevice {
 public:
  explicit FakeUsbDevice(uint16_t vendor = protocol::kVendorId,
                         uint16_t product = protocol::kProductId)
      : vendor_(vendor), product_(product) {}

  // Behaviour.
  IOReturn openStatus = kIOReturnSuccess;
  IOReturn requestStatus = kIOReturnSuccess;  // for every request
  IOReturn classStatus = kIOReturnSuccess;
  bool failIdentity = false;  // release number and string indexes fail
  uint16_t release = 0x0100;
  uint32_t location = 0x01100000;
  uint8_t manufacturerIndex = 1, productIndex = 2, serialIndex = 3;
  // Answers of vendor reads by (wIndex, wValue); missing: zero bytes.
  std::map<std::pair<uint16_t, uint16_t>, std::vector<uint8_t>> answers;
  // String descriptors by index; a missing one fails the request.
  std::map<uint8_t, std::vector<uint8_t>> descriptors;

  // A string descriptor as a device sends it: length, type 3, UTF-16LE.
  static std::vector<uint8_t> stringDescriptor(const std::u16string &text);

  // What happened.
  std::vector<WireRequest> requests;
  int opens = 0;
  int closes = 0;

  IOReturn open() override;
  IOReturn close() override;
  IOReturn controlRequest(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                          void *data, uint16_t &length) override;
  IOReturn deviceClass(uint8_t &out) override;
  IOReturn deviceSubClass(uint8_t &out) override;
  IOReturn vendorId(uint16_t &out) override;
  IOReturn productId(uint16_t &out) override;
  IOReturn releaseNumber(uint16_t &out) override;
  IOReturn stringIndexes(uint8_t &manufacturer, uint8_t &product, uint8_t &serial) override;
  IOReturn locationId(uint32_t &out) override;

 private:
  uint16_t vendor_, product_;
};

}  // namespace luma::test
