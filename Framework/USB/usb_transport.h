// Library-side USB transport: which USB devices exist and which of them are
// controllers. The exported transport functions (CheckUSBAudio, open_pipes,
// DeviceRequest, ...) are declared in the public header.
#pragma once

#include <vector>

#include "Framework/include/LUMA-K90Setup.h"
#include "platform/usb.h"

namespace luma::framework {

// Every USB device of the computer in discovery order. Uses
// platform::enumerateUsbDevices unless a test replaced the source.
std::vector<platform::UsbDeviceRef> enumerateDevices();

using UsbEnumerator = std::vector<platform::UsbDeviceRef> (*)();
// Replaces the device source (null restores the platform's).
void setUsbEnumerator(UsbEnumerator enumerator);

// Keeps the USB layer's state (its libusb context) alive from the first
// enumeration inside the scope to its end, so that the several walks of one
// exported call do not each set the USB layer up anew. Every walk still
// lists the devices afresh. Scopes nest; the outermost one counts.
class UsbSession {
 public:
  UsbSession();
  ~UsbSession();
  UsbSession(const UsbSession &) = delete;
  UsbSession &operator=(const UsbSession &) = delete;

 private:
  bool outermost_;
};

}  // namespace luma::framework
