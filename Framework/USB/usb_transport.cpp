/*
 * Finds controllers among the USB devices and implements the exported transport calls on them.
 * Device lists come from a test-set enumerator or the platform walk, and the outermost UsbSession
 * of a thread makes every enumeration inside it reuse one walk. openUSB wraps the index-th
 * matching device in a new interface reference, which closeUSB closes and releases. The request
 * and location calls go through the reference's own table, and DeviceRequest logs according to the
 * debug level.
 */
#include "Framework/USB/usb_transport.h"

#include "Framework/USB/device_interface.h"
#include "platform/log.h"
#include "protocol/usb_identity.h"

using luma::platform::logf;
using luma::platform::UsbDeviceRef;

namespace luma::framework {

namespace {

UsbEnumerator gEnumerator = nullptr;

// The outermost session on this thread. A plain pointer: a thread_local
// with a destructor would keep the library loaded past dlclose while the
// thread lives.
thread_local UsbSession *tSession = nullptr;

constexpr uint8_t kSettingWriteRequest = 3;
constexpr uint8_t kStatusReadRequest = 0;

bool debugAtLeast(uint32_t level) {
  return _debugLevel >= level;
}

// %x takes an unsigned int, so only the low 32 bits of the reference's address are logged.
uint32_t low32(VLTDeviceInterfaceRef ref) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ref));
}

// Any nonzero level logs setting writes, level 2 and up also logs status reads, and other requests
// are never logged; e.g. at level 1 a status read fails debugAtLeast(2) and is not logged.
bool requestIsLogged(uint8_t bRequest) {
  if (bRequest == kSettingWriteRequest) return _debugLevel != 0;
  if (bRequest == kStatusReadRequest) return debugAtLeast(2);
  return false;
}

std::vector<UsbDeviceRef> walkBus() {
  if (gEnumerator != nullptr) return gEnumerator();
  platform::keepUsbContext();
  return platform::enumerateUsbDevices();
}

}  // namespace

std::vector<UsbDeviceRef> enumerateDevices() {
  return tSession != nullptr ? tSession->devices() : walkBus();
}

UsbSession::UsbSession() {
  // Only the first session on the thread registers; nested ones leave tSession alone, so their
  // destructors do not clear the outer session.
  if (tSession == nullptr) tSession = this;
}

UsbSession::~UsbSession() {
  if (tSession == this) tSession = nullptr;
}

const std::vector<UsbDeviceRef> &UsbSession::devices() {
  // The flag, not an empty list, marks the walk as done, so a bus with no devices is not walked a
  // second time.
  if (!walked_) {
    devices_ = walkBus();
    walked_ = true;
  }
  return devices_;
}

void setUsbEnumerator(UsbEnumerator enumerator) {
  gEnumerator = enumerator;
}

}  // namespace luma::framework

using namespace luma;
using namespace luma::framework;

extern "C" {

VLTDeviceInterfaceRef usbDeviceRef[VLT_DEVICE_TABLE_SIZE] = {};
int32_t numOfDevices = 0;
int32_t newNumOfDevices = 0;

uint32_t CheckUSBAudio(uint32_t pid) {
  if (pid != VLT_PRODUCT_ID) return 0;
  uint32_t count = 0;
  // Counts devices with the maker's IDs even when their class can't be read, whereas openUSB also
  // requires readsDeviceClass.
  for (const UsbDeviceRef &device : enumerateDevices()) {
    if (hasControllerIds(*device, protocol::kProductId)) ++count;
  }
  return count;
}

VLTIOReturn openUSB(USBPipes *pipes, uint32_t index) {
  if (pipes == nullptr || pipes->productId != VLT_PRODUCT_ID) {
    return kIOReturnError;
  }
  // Counts down over matching devices: for index 1 the first match brings remaining to 0 and the
  // second match is wrapped.
  uint32_t remaining = index;
  for (UsbDeviceRef &device : enumerateDevices()) {
    if (!readsDeviceClass(*device) || !hasControllerIds(*device, protocol::kProductId)) {
      continue;
    }
    if (remaining == 0) {
      // The loop runs over the copy returned by enumerateDevices, so moving the device out leaves
      // a session's own list intact.
      pipes->device = makeDeviceInterface(std::move(device));
      return pipes->device != nullptr ? kIOReturnSuccess : kIOReturnError;
    }
    --remaining;
  }
  return kIOReturnError;
}

VLTIOReturn open_pipes(USBPipes *pipes, uint32_t index) {
  if (pipes == nullptr) return kIOReturnError;
  // Cleared first so that a failed open leaves the record null and the log shows 0.
  pipes->device = nullptr;
  const VLTIOReturn status = openUSB(pipes, index);
  if (debugAtLeast(255)) {
    logf("open_pipes(0x%x)=%d", low32(pipes->device), static_cast<int>(status));
  }
  return status;
}

void closeUSB(USBPipes *pipes) {
  if (pipes != nullptr && pipes->device != nullptr) {
    (*pipes->device)->USBDeviceClose(pipes->device);
    // The call's walk keeps the device: its connection goes now, as the
    // device would if it were the walk's only holder.
    if (UsbDeviceRef device = platformDeviceOf(pipes->device)) device->closeConnection();
    releaseDeviceInterface(pipes->device);
    // Nulled so that a second closeUSB on the same record does nothing.
    pipes->device = nullptr;
  }
  if (debugAtLeast(255)) logf("closeUSB()");
}

VLTIOReturn open_device(VLTDeviceInterfaceRef device) {
  if (device == nullptr) return kIOReturnSuccess;
  const VLTIOReturn status = (*device)->USBDeviceOpen(device);
  if (debugAtLeast(255)) {
    logf("open_device(0x%x)=%d", low32(device), static_cast<int>(status));
  }
  return status;
}

void close_device(VLTDeviceInterfaceRef device) {
  if (device != nullptr) (*device)->USBDeviceClose(device);
  if (debugAtLeast(255)) logf("close_device()");
}

VLTIOReturn DeviceRequest(VLTDeviceInterfaceRef device, uint8_t bmRequestType, uint8_t bRequest,
                          uint16_t wValue, uint16_t wIndex, void *data, uint16_t *length) {
  if (device == nullptr || length == nullptr) return kIOReturnBadArgument;
  const VLTIOReturn status =
      controlRequest(device, bmRequestType, bRequest, wValue, wIndex, data, length);
  // Logged after the transfer, so the wLength field shows the bytes transferred, not the bytes
  // asked for.
  if (requestIsLogged(bRequest)) {
    logf("Device Request:bRequest=0x%x,wValue=0x%x,wIndex=0x%x,wLength=0x%x", bRequest, wValue,
         wIndex, *length);
  }
  return status;
}

VLTIOReturn GetLocationID(VLTDeviceInterfaceRef device, uint32_t *locationId) {
  if (device == nullptr || locationId == nullptr) return kIOReturnBadArgument;
  return (*device)->GetLocationID(device, locationId);
}

}  // extern "C"
