// USB access for the package's programs: enumeration, open/close, control
// requests on the default pipe, identity reads, string descriptors and
// hot-plug events. Implemented on libusb-1.0 (usb_libusb.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/io_return.h"

namespace luma::platform {

// One USB device. Requests may be sent whether or not the device is open;
// open() claims the controller's settings interface, which only one program
// can hold at a time (a second one gets kIOReturnExclusiveAccess).
//
// On Linux "held exclusively by another program" is a claim of the settings
// interface (interface 0) through usbfs: the kernel refuses a
// second claimer with EBUSY, which open() reports as
// kIOReturnExclusiveAccess. Requests on the default pipe need no claim, so
// they still go through while another program holds the device. close()
// gives the claim back. A request answers the libusb errors as IOReturn
// values: no device kIOReturnNoDevice, access denied kIOReturnNotPrivileged,
// busy kIOReturnExclusiveAccess, time-out (1 s) kIOReturnTimeout, stall
// kIOUSBPipeStalled, overflow kIOReturnOverrun, no memory kIOReturnNoMemory,
// anything else kIOReturnError.
class UsbDevice {
 public:
  virtual ~UsbDevice() = default;

  virtual IOReturn open() = 0;
  virtual IOReturn close() = 0;
  // Lets go of the connection requests go through (the next request sets it
  // up again) unless the device is open. A program that keeps a device
  // between uses calls it when done, so that idle devices hold nothing.
  virtual void closeConnection() {}

  // One synchronous control transfer. `length` is the wLength on entry and
  // the number of bytes transferred on return.
  virtual IOReturn controlRequest(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue,
                                  uint16_t wIndex, void *data, uint16_t &length) = 0;

  virtual IOReturn deviceClass(uint8_t &out) = 0;
  virtual IOReturn deviceSubClass(uint8_t &out) = 0;
  virtual IOReturn vendorId(uint16_t &out) = 0;
  virtual IOReturn productId(uint16_t &out) = 0;
  virtual IOReturn releaseNumber(uint16_t &out) = 0;  // bcdDevice
  // Indexes of the manufacturer, product and serial-number strings.
  virtual IOReturn stringIndexes(uint8_t &manufacturer, uint8_t &product, uint8_t &serial) = 0;
  // Bus number in bits 24-31, then the port path, one nibble per hop.
  virtual IOReturn locationId(uint32_t &out) = 0;
};

using UsbDeviceRef = std::shared_ptr<UsbDevice>;

// Every USB device of the computer, in discovery order (libusb's list).
std::vector<UsbDeviceRef> enumerateUsbDevices();

// The USB layer's state (one libusb context per process) normally ends with
// its last device or monitor and is set up anew by the next user. After
// keepUsbContext() the context lives on from its next use, and later
// enumerations reuse it: libusb keeps its device list current from plug
// events. The kept context ends with releaseKeptUsbContext(), when this
// code is unloaded, and just before the process forks; parent and child
// then each set up their own on their next use. A forked child never uses
// (nor ends) a context its parent set up.
void keepUsbContext();
void releaseKeptUsbContext();
// How many libusb contexts this process has set up so far.
uint64_t usbContextsCreated();

// Hot-plug events for devices with the given vendor and product ID.
// The owner polls fd() and calls dispatch() when it is readable; dispatch()
// never blocks and calls the callback on the owner's thread. Devices that
// are present when the monitor starts are not reported.
class UsbHotplugMonitor {
 public:
  enum class Event { Arrived, Left };
  using Callback = std::function<void(Event, const UsbDeviceRef &)>;
  virtual ~UsbHotplugMonitor() = default;
  virtual int fd() const = 0;
  virtual void dispatch() = 0;
};

// Null when hot-plug is not available on this system.
std::unique_ptr<UsbHotplugMonitor> makeUsbHotplugMonitor(uint16_t vendorId, uint16_t productId,
                                                         UsbHotplugMonitor::Callback cb);

}  // namespace luma::platform
