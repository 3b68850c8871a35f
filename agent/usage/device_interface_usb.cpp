/*
 * Adapts a settings-library device interface to the platform USB device. Each call goes through
 * the interface's function table, with the reference itself as the first argument. Nothing is kept
 * besides the borrowed reference, so the order of open and close is the caller's. Results are the
 * library's IOReturn codes, passed back unchanged.
 */
#include "agent/usage/device_interface_usb.h"

namespace luma::agent::usage {

IOReturn DeviceInterfaceUsb::open() {
  return (*ref_)->USBDeviceOpen(ref_);
}

IOReturn DeviceInterfaceUsb::close() {
  return (*ref_)->USBDeviceClose(ref_);
}

IOReturn DeviceInterfaceUsb::controlRequest(uint8_t bmRequestType, uint8_t bRequest,
                                            uint16_t wValue, uint16_t wIndex, void *data,
                                            uint16_t &length) {
  // Aggregate initialisation, so the values must follow the field order of VLTDevRequest. `length`
  // is the buffer size on the way in, and the done count starts at 0.
  VLTDevRequest request{bmRequestType, bRequest, wValue, wIndex, length, data, 0};
  const IOReturn result = (*ref_)->DeviceRequest(ref_, &request);
  // Written back whatever the result, so the caller sees the bytes actually transferred, narrowed
  // to 16 bits, even after a failed request.
  length = static_cast<uint16_t>(request.wLenDone);
  return result;
}

IOReturn DeviceInterfaceUsb::deviceClass(uint8_t &out) {
  return (*ref_)->GetDeviceClass(ref_, &out);
}

IOReturn DeviceInterfaceUsb::deviceSubClass(uint8_t &out) {
  return (*ref_)->GetDeviceSubClass(ref_, &out);
}

IOReturn DeviceInterfaceUsb::vendorId(uint16_t &out) {
  return (*ref_)->GetDeviceVendor(ref_, &out);
}

IOReturn DeviceInterfaceUsb::productId(uint16_t &out) {
  return (*ref_)->GetDeviceProduct(ref_, &out);
}

IOReturn DeviceInterfaceUsb::releaseNumber(uint16_t &out) {
  return (*ref_)->GetDeviceReleaseNumber(ref_, &out);
}

IOReturn DeviceInterfaceUsb::stringIndexes(uint8_t &manufacturer, uint8_t &product,
                                           uint8_t &serial) {
  return (*ref_)->GetStringIndexes(ref_, &manufacturer, &product, &serial);
}

IOReturn DeviceInterfaceUsb::locationId(uint32_t &out) {
  return (*ref_)->GetLocationID(ref_, &out);
}

}  // namespace luma::agent::usage
