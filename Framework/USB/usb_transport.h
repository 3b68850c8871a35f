// Library-side USB transport: which USB devices exist and which of them are
// controllers. The exported transport functions (CheckUSBAudio, open_pipes,
// DeviceRequest, ...) are declared in the public header.
#pragma once

#include <vector>

#include "Framework/include/LUMA-K90Setup.h"
#include "platform/usb.h"

namespace luma::framework {

// Every USB device of the computer in discovery order. Uses
// platform::enumerateUsbDevices unless a test replaced the source; the
// library keeps its libusb context from the first walk on (until it is
// unloaded or the process forks), so a walk only reads libusb's list.
// Inside a UsbSession only the first call walks the bus; later ones give
// the devices of that walk.
std::vector<platform::UsbDeviceRef> enumerateDevices();

using UsbEnumerator = std::vector<platform::UsbDeviceRef> (*)();
// Replaces the device source (null restores the platform's).
void setUsbEnumerator(UsbEnumerator enumerator);

// One exported call's view of the bus: the first enumeration inside the
// scope walks the bus, and the call counts and opens the controllers of
// that walk. Scopes nest (per thread); the outermost one counts.
class UsbSession {
 public:
  UsbSession();
  ~UsbSession();
  UsbSession(const UsbSession &) = delete;
  UsbSession &operator=(const UsbSession &) = delete;

  // The devices of the session's walk (walking the bus the first time).
  const std::vector<platform::UsbDeviceRef> &devices();

 private:
  bool walked_ = false;
  std::vector<platform::UsbDeviceRef> devices_;
};

}  // namespace luma::framework
