// Answers the usbdevfs ioctls that libusb sends to one emulated device node
// (/dev/bus/usb/BBB/DDD) from the device's model, and logs every control
// transfer. It runs on umockdev's handler thread. A slow controller's
// answer waits in the URB until its time; after an unplug every URB on its
// way comes back as from a removed device (-ESHUTDOWN) and later requests
// fail with ENODEV.
#pragma once

#include <memory>

#include "emulator/model/controller_model.h"
#include "emulator/model/request_log.h"

typedef struct _UMockdevIoctlBase UMockdevIoctlBase;

namespace luma::emulator {

// A new umockdev ioctl handler (one reference, owned by the caller) serving
// `model` as controller number `controller`.
UMockdevIoctlBase *makeUsbdevfsHandler(int controller, std::shared_ptr<ControllerModel> model,
                                       std::shared_ptr<RequestLog> log);

}  // namespace luma::emulator
