// In-process stand-ins for USB devices: the library's enumeration source is
// replaced by a list of fakes that record every request as sent on the wire
// and answer reads from a table.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "protocol/usb_identity.h"
#include "platform/io_return.h"
#include "platform/usb.h"
#include "Framework/USB/usb_transport.h"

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
  FakeUsbDevice(uint16_t vendor = protocol::kVendorId, uint16_t product = protocol::kProductId)
      : vendor_(vendor), product_(product) {}

  // Behaviour.
  IOReturn openStatus = kIOReturnSuccess;
  IOReturn requestStatus = kIOReturnSuccess;  // for every request
  IOReturn classStatus = kIOReturnSuccess;
  // Answers of reads by (wIndex, wValue); missing → zero bytes.
  std::map<std::pair<uint16_t, uint16_t>, std::vector<uint8_t>> answers;

  // What happened.
  std::vector<WireRequest> requests;
  int opens = 0;
  int closes = 0;

  IOReturn open() override {
    ++opens;
    return openStatus;
  }
  IOReturn close() override {
    ++closes;
    return kIOReturnSuccess;
  }
  IOReturn controlRequest(uint8_t type, uint8_t request, uint16_t value,
                          uint16_t index, void *data, uint16_t &length) override {
    requests.push_back({type, request, value, index, length});
    if (requestStatus != kIOReturnSuccess) {
      length = 0;
      return requestStatus;
    }
    if ((type & 0x80) == 0) return kIOReturnSuccess;
    auto found = answers.find({index, value});
    const std::vector<uint8_t> none;
    const auto &answer = found != answers.end() ? found->second : none;
    length = static_cast<uint16_t>(std::min<size_t>(length, answer.size()));
    if (length > 0) std::memcpy(data, answer.data(), length);
    return kIOReturnSuccess;
  }
  IOReturn deviceClass(uint8_t &out) override {
    out = 0;
    return classStatus;
  }
  IOReturn deviceSubClass(uint8_t &out) override {
    out = 0;
    return classStatus;
  }
  IOReturn vendorId(uint16_t &out) override {
    out = vendor_;
    return kIOReturnSuccess;
  }
  IOReturn productId(uint16_t &out) override {
    out = product_;
    return kIOReturnSuccess;
  }
  IOReturn releaseNumber(uint16_t &out) override {
    out = 0x0100;
    return kIOReturnSuccess;
  }
  IOReturn stringIndexes(uint8_t &m, uint8_t &p, uint8_t &s) override {
    m = 1, p = 2, s = 3;
    return kIOReturnSuccess;
  }
  IOReturn locationId(uint32_t &out) override {
    out = 0x01100000;
    return kIOReturnSuccess;
  }

 private:
  uint16_t vendor_, product_;
};

// The devices the library sees while a FakeBus exists.
class FakeBus {
 public:
  FakeBus() {
    devices().clear();
    enumerations() = 0;
    framework::setUsbEnumerator(&FakeBus::list);
  }
  ~FakeBus() {
    framework::setUsbEnumerator(nullptr);
    devices().clear();
  }
  std::shared_ptr<FakeUsbDevice> plug(uint16_t vendor = protocol::kVendorId,
                                      uint16_t product = protocol::kProductId) {
    auto device = std::make_shared<FakeUsbDevice>(vendor, product);
    devices().push_back(device);
    return device;
  }
  static int &enumerations() {
    static int count = 0;
    return count;
  }

 private:
  static std::vector<std::shared_ptr<FakeUsbDevice>> &devices() {
    static std::vector<std::shared_ptr<FakeUsbDevice>> list;
    return list;
  }
  static std::vector<platform::UsbDeviceRef> list() {
    ++enumerations();
    return {devices().begin(), devices().end()};
  }
};

}  // namespace luma::test
