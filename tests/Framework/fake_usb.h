// The library's enumeration source replaced by a list of fake devices
// (tests/support/fake_usb_device.h).
#pragma once

#include <memory>
#include <vector>

#include "Framework/USB/usb_transport.h"
#include "platform/usb.h"
#include "protocol/usb_identity.h"
#include "tests/support/fake_usb_device.h"

namespace luma::test {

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
