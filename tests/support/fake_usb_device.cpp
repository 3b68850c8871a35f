/*
 * Implements the fake device. Each control request is logged first and then answered:
 * host-to-device requests succeed with no data, standard string-descriptor reads are answered from
 * descriptors, and every other read is answered from answers, keyed by (wIndex, wValue). The
 * status fields and failIdentity make open, the requests, the class queries or the identity
 * queries fail.
 */
#include "tests/support/fake_usb_device.h"

#include <algorithm>
#include <cstring>

namespace luma::test {

namespace {

constexpr uint8_t kStandardDeviceIn = 0x80;
constexpr uint8_t kGetDescriptor = 6;
constexpr uint16_t kStringDescriptorType = 0x0300;

// Copies as much of `answer` as `length` allows.
void answerWith(const std::vector<uint8_t> &answer, void *data, uint16_t &length) {
  // The length is clamped to the shorter of the two. A request for 255 bytes with a 4-byte answer
  // gets 4 bytes; a request for 2 bytes of a 10-byte descriptor gets 2.
  length = static_cast<uint16_t>(std::min<size_t>(length, answer.size()));
  if (length > 0) std::memcpy(data, answer.data(), length);
}

}  // namespace

std::vector<uint8_t> FakeUsbDevice::stringDescriptor(const std::u16string &text) {
  // The first byte is the total length: two header bytes plus two per UTF-16 unit, so u"AB" gives
  // 6. Each unit is stored low byte first.
  std::vector<uint8_t> bytes{static_cast<uint8_t>(2 + 2 * text.size()), 3};
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

IOReturn FakeUsbDevice::open() {
  ++opens;
  return openStatus;
}

IOReturn FakeUsbDevice::close() {
  ++closes;
  return kIOReturnSuccess;
}

IOReturn FakeUsbDevice::controlRequest(uint8_t type, uint8_t request, uint16_t value,
                                       uint16_t index, void *data, uint16_t &length) {
  // Requests are recorded before the failure check, so failed ones still appear, with the length
  // the caller asked for.
  requests.push_back({type, request, value, index, length});
  if (requestStatus != kIOReturnSuccess) {
    // A failed request reports that no bytes were transferred.
    length = 0;
    return requestStatus;
  }
  // Bit 7 of bmRequestType clear means host to device, so there is nothing to fill in.
  if ((type & 0x80) == 0) return kIOReturnSuccess;
  if (type == kStandardDeviceIn && request == kGetDescriptor &&
      (value & 0xFF00) == kStringDescriptorType) {
    // The low byte of wValue is the string index, the high byte the descriptor type.
    const auto found = descriptors.find(static_cast<uint8_t>(value & 0xFF));
    if (found == descriptors.end()) return kIOReturnError;
    answerWith(found->second, data, length);
    return kIOReturnSuccess;
  }
  const auto found = answers.find({index, value});
  // A read with no entry in the table succeeds with length 0.
  answerWith(found != answers.end() ? found->second : std::vector<uint8_t>(), data, length);
  return kIOReturnSuccess;
}

IOReturn FakeUsbDevice::deviceClass(uint8_t &out) {
  out = 0;
  return classStatus;
}

IOReturn FakeUsbDevice::deviceSubClass(uint8_t &out) {
  out = 0;
  return classStatus;
}

IOReturn FakeUsbDevice::vendorId(uint16_t &out) {
  out = vendor_;
  return kIOReturnSuccess;
}

IOReturn FakeUsbDevice::productId(uint16_t &out) {
  out = product_;
  return kIOReturnSuccess;
}

IOReturn FakeUsbDevice::releaseNumber(uint16_t &out) {
  // failIdentity affects only the release number and the string indexes; vendor, product and
  // location still answer.
  if (failIdentity) return kIOReturnNotResponding;
  out = release;
  return kIOReturnSuccess;
}

IOReturn FakeUsbDevice::stringIndexes(uint8_t &manufacturer, uint8_t &product, uint8_t &serial) {
  if (failIdentity) return kIOReturnNotResponding;
  manufacturer = manufacturerIndex;
  product = productIndex;
  serial = serialIndex;
  return kIOReturnSuccess;
}

IOReturn FakeUsbDevice::locationId(uint32_t &out) {
  out = location;
  return kIOReturnSuccess;
}

}  // namespace luma::test
