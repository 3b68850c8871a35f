// Device interface references (the public header's VLTDeviceInterfaceRef)
// backed by the platform USB layer. Both the library and the programs'
// device tables create them here, so every reference has the same table.
#pragma once

#include "Framework/include/LUMA-K90Setup.h"
#include "platform/usb.h"

namespace luma::framework {

// True when the device reports the maker's vendor ID and `productId`.
bool hasControllerIds(platform::UsbDevice &device, uint16_t productId);
// True when its device class and subclass can be read, which the walk that
// picks a controller requires.
bool readsDeviceClass(platform::UsbDevice &device);

// A new reference (one count) to `device`; Release frees it.
VLTDeviceInterfaceRef makeDeviceInterface(platform::UsbDeviceRef device);

// Adds a count to a reference made by makeDeviceInterface.
void retainDeviceInterface(VLTDeviceInterfaceRef ref);

// The platform device behind a reference made here; null for a reference
// from elsewhere (a caller's own table).
platform::UsbDeviceRef platformDeviceOf(VLTDeviceInterfaceRef ref);

// One control request through the reference's table, framed as a
// VLTDevRequest; *length is wLength on entry and the bytes transferred on
// return. Logs nothing.
VLTIOReturn controlRequest(VLTDeviceInterfaceRef ref, uint8_t bmRequestType, uint8_t bRequest,
                           uint16_t wValue, uint16_t wIndex, void *data, uint16_t *length);

// Releases a non-null reference through its own table.
void releaseDeviceInterface(VLTDeviceInterfaceRef ref);

}  // namespace luma::framework
