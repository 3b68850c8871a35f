/*
 * Keeps a fixed table of controller interface references that each enumeration rebuilds.
 * CheckUSBAudio first releases the previous entries, then walks the USB devices, counts those with
 * the matching product ID and stores the ones whose device class can be read, in discovery order
 * from entry 0. The index-based calls then open, close, locate or hand out an entry, and any index
 * at or past kTableSize reads as null. DeviceRequest takes a reference directly and skips the
 * table.
 */
#include "common/device_table.h"

#include "Framework/USB/device_interface.h"
#include "platform/io_return.h"
#include "platform/usb.h"

namespace luma::devicetable {

VLTDeviceInterfaceRef usbDeviceRef[kTableSize] = {};
int32_t numOfDevices = 0;
int32_t newNumOfDevices = 0;

namespace {

// The single bounds check for every index-based call, so an out-of-range index behaves like an
// empty entry rather than reading past the array.
VLTDeviceInterfaceRef entry(uint32_t index) {
  return index < kTableSize ? usbDeviceRef[index] : nullptr;
}

}  // namespace

void ReleaseUSBAudio() {
  for (VLTDeviceInterfaceRef &ref : usbDeviceRef) {
    if (ref != nullptr) framework::releaseDeviceInterface(ref);
    // Cleared even when already null, so entries after the last stored one read as null after the
    // next enumeration.
    ref = nullptr;
  }
}

uint32_t CheckUSBAudio(const Matching &matching) {
  ReleaseUSBAudio();
  uint32_t count = 0;
  uint32_t stored = 0;
  for (platform::UsbDeviceRef &device : platform::enumerateUsbDevices()) {
    if (!framework::hasControllerIds(*device, matching.productId)) continue;
    ++count;
    // Counted before this check, so the returned count can exceed the stored entries when the
    // table is full or the device class cannot be read.
    if (stored >= kTableSize || !framework::readsDeviceClass(*device)) continue;
    usbDeviceRef[stored] = framework::makeDeviceInterface(std::move(device));
    if (matching.found) matching.found(usbDeviceRef[stored]);
    ++stored;
  }
  // The count goes wherever the caller points, newNumOfDevices by default; a null pointer skips
  // the store but the count is still returned.
  if (matching.count != nullptr) *matching.count = static_cast<int32_t>(count);
  return count;
}

VLTIOReturn openUSB(uint32_t index) {
  VLTDeviceInterfaceRef ref = entry(index);
  if (ref == nullptr) return kIOReturnError;
  return (*ref)->USBDeviceOpen(ref);
}

void closeUSB(uint32_t index) {
  VLTDeviceInterfaceRef ref = entry(index);
  if (ref != nullptr) (*ref)->USBDeviceClose(ref);
}

VLTDeviceInterfaceRef GetUSBHandle(uint32_t index) {
  return entry(index);
}

VLTIOReturn GetLocationID(uint32_t index, uint32_t *locationId) {
  VLTDeviceInterfaceRef ref = entry(index);
  if (ref == nullptr || locationId == nullptr) return kIOReturnError;
  return (*ref)->GetLocationID(ref, locationId);
}

VLTIOReturn DeviceRequest(VLTDeviceInterfaceRef device, uint8_t bmRequestType, uint8_t bRequest,
                          uint16_t wValue, uint16_t wIndex, void *data, uint16_t *length) {
  return framework::controlRequest(device, bmRequestType, bRequest, wValue, wIndex, data, length);
}

}  // namespace luma::devicetable
