/*
 * Wraps a platform USB device in a reference-counted object whose first member points to one
 * shared function table, so its address serves as a VLTDeviceInterfaceRef. Each table entry
 * recovers the object from the reference and forwards to the platform device, and Release deletes
 * the object when the count reaches zero. retainDeviceInterface and platformDeviceOf act only on
 * references carrying this table. controlRequest and releaseDeviceInterface call through whatever
 * table the reference carries.
 */
#include "Framework/USB/device_interface.h"

#include <atomic>

#include "protocol/usb_identity.h"

namespace luma::framework {

namespace {

// The reference points at `table`, the object's first member, as a COM-like
// interface pointer does; the functions recover the object from it.
struct InterfaceObject {
  const VLTDeviceInterface *table;
  std::atomic<uint32_t> references;
  platform::UsbDeviceRef device;
};

InterfaceObject *objectOf(VLTDeviceInterfaceRef self) {
  return reinterpret_cast<InterfaceObject *>(self);
}

platform::UsbDevice &deviceOf(VLTDeviceInterfaceRef self) {
  return *objectOf(self)->device;
}

VLTIOReturn openDevice(VLTDeviceInterfaceRef self) {
  return deviceOf(self).open();
}

VLTIOReturn closeDevice(VLTDeviceInterfaceRef self) {
  return deviceOf(self).close();
}

VLTIOReturn request(VLTDeviceInterfaceRef self, VLTDevRequest *req) {
  if (req == nullptr) return kIOReturnBadArgument;
  // A local copy is needed because controlRequest rewrites the length it is given with the bytes
  // transferred; wLength keeps the amount asked for and wLenDone receives the result.
  uint16_t length = req->wLength;
  const IOReturn status = deviceOf(self).controlRequest(
      req->bmRequestType, req->bRequest, req->wValue, req->wIndex, req->pData, length);
  req->wLenDone = length;
  return status;
}

// One function serves every single-value getter of the table: T is the output type and `read` is
// the UsbDevice member that fills it, e.g. readValue<uint16_t, &UsbDevice::vendorId> answers
// GetDeviceVendor.
template <typename T, IOReturn (platform::UsbDevice::*read)(T &)>
VLTIOReturn readValue(VLTDeviceInterfaceRef self, T *out) {
  if (out == nullptr) return kIOReturnBadArgument;
  return (deviceOf(self).*read)(*out);
}

VLTIOReturn stringIndexes(VLTDeviceInterfaceRef self, uint8_t *manufacturer, uint8_t *product,
                          uint8_t *serial) {
  if (manufacturer == nullptr || product == nullptr || serial == nullptr) {
    return kIOReturnBadArgument;
  }
  return deviceOf(self).stringIndexes(*manufacturer, *product, *serial);
}

uint32_t release(VLTDeviceInterfaceRef self) {
  InterfaceObject *object = objectOf(self);
  // fetch_sub returns the count before the decrement, so subtracting one gives what remains: from
  // 2 it returns 2 and leaves 1, and only the call that reaches 0 deletes.
  const uint32_t left = object->references.fetch_sub(1) - 1;
  if (left == 0) delete object;
  return left;
}

using platform::UsbDevice;

// Filled by position, so the order must match VLTDeviceInterface's members one for one.
const VLTDeviceInterface kTable = {
    openDevice,
    closeDevice,
    request,
    readValue<uint8_t, &UsbDevice::deviceClass>,
    readValue<uint8_t, &UsbDevice::deviceSubClass>,
    readValue<uint16_t, &UsbDevice::vendorId>,
    readValue<uint16_t, &UsbDevice::productId>,
    readValue<uint32_t, &UsbDevice::locationId>,
    readValue<uint16_t, &UsbDevice::releaseNumber>,
    stringIndexes,
    release,
};

}  // namespace

bool hasControllerIds(platform::UsbDevice &device, uint16_t productId) {
  uint16_t vendor = 0, product = 0;
  return device.vendorId(vendor) == kIOReturnSuccess &&
         device.productId(product) == kIOReturnSuccess && vendor == protocol::kVendorId &&
         product == productId;
}

bool readsDeviceClass(platform::UsbDevice &device) {
  uint8_t deviceClass = 0, subClass = 0;
  return device.deviceClass(deviceClass) == kIOReturnSuccess &&
         device.deviceSubClass(subClass) == kIOReturnSuccess;
}

VLTDeviceInterfaceRef makeDeviceInterface(platform::UsbDeviceRef device) {
  if (!device) return nullptr;
  auto *object = new InterfaceObject{&kTable, {1}, std::move(device)};
  // The const_cast is needed because `table` points to a const table while the public reference
  // type does not.
  return const_cast<VLTDeviceInterfaceRef>(&object->table);
}

void retainDeviceInterface(VLTDeviceInterfaceRef ref) {
  // The table check stops a caller's own reference from being treated as an InterfaceObject.
  if (ref != nullptr && *ref == &kTable) objectOf(ref)->references++;
}

platform::UsbDeviceRef platformDeviceOf(VLTDeviceInterfaceRef ref) {
  if (ref == nullptr || *ref != &kTable) return nullptr;
  return objectOf(ref)->device;
}

VLTIOReturn controlRequest(VLTDeviceInterfaceRef ref, uint8_t bmRequestType, uint8_t bRequest,
                           uint16_t wValue, uint16_t wIndex, void *data, uint16_t *length) {
  if (ref == nullptr || length == nullptr) return kIOReturnBadArgument;
  // wLenDone starts at 0, so a table entry that reports no transfer leaves *length at 0.
  VLTDevRequest req{bmRequestType, bRequest, wValue, wIndex, *length, data, 0};
  const VLTIOReturn status = (*ref)->DeviceRequest(ref, &req);
  *length = static_cast<uint16_t>(req.wLenDone);
  return status;
}

void releaseDeviceInterface(VLTDeviceInterfaceRef ref) {
  if (ref != nullptr) (*ref)->Release(ref);
}

}  // namespace luma::framework
