// A settings-library device interface reference seen as a platform USB
// device, so the controller table's entries can be described directly.
#pragma once

#include "Framework/include/LUMA-K90Setup.h"
#include "platform/usb.h"

namespace luma::agent::usage {

// Borrows `ref` (never releases it); every call goes through its table.
class DeviceInterfaceUsb : public platform::UsbDevice {
 public:
  explicit DeviceInterfaceUsb(VLTDeviceInterfaceRef ref) : ref_(ref) {}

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
  VLTDeviceInterfaceRef ref_;
};

}  // namespace luma::agent::usage
