/*
 * Runs each exported call's work under the settings lock and supplies the device steps those calls
 * are built from. runCallFrame takes the lock and refuses a store the settings file could not
 * take. It then opens a USB session and runs the device step, the file store, the notification and
 * the finish step, in that order. The step factories return closures that capture their arguments
 * and are run later by runCallFrame with the lock held. Those closures open controllers through
 * OpenController, whose destructor closes a controller only when its open succeeded.
 */
#include "Framework/Class/call_frame.h"

#include <utility>

#include "Framework/Class/settings_lock.h"
#include "Framework/USB/usb_transport.h"
#include "platform/log.h"

namespace luma::framework {

namespace {

// A setter whose keys cannot be stored does nothing: a settings file over
// the reader's size cap would read as empty and be replaced by these keys.
bool storeRefused(const CallFrame &frame) {
  if (frame.store.empty() || !settingsFileTooLarge()) return false;
  platform::logf("%s is too large to be a settings file; %s not stored", settingsFilePath().c_str(),
                 frame.store.front().first.c_str());
  return true;
}

}  // namespace

uint32_t runCallFrame(const CallFrame &frame) {
  // The guard releases the lock on every return below, including the refusal.
  SettingsLockGuard lock;
  // Checked before the USB session opens, so a refused call sends nothing to any controller.
  if (storeRefused(frame)) return VLT_RESULT_DEVICE_FAILED;
  // Stays open until return, covering the store, notify and finish steps as well.
  UsbSession usb;
  uint32_t result = frame.deviceStep ? frame.deviceStep() : VLT_RESULT_SUCCESS;
  // Stored whatever the device step returned, so a failed send still changes the file.
  if (!frame.store.empty()) storeSettings(frame.store);
  if (frame.notify) frame.notify();
  // finish receives the step's result and may replace it; the routing setter uses it for its
  // selector check.
  if (frame.finish) result = frame.finish(result);
  return result;
}

uint32_t controllerCount() {
  // Also the number of indexes the broadcast steps try to open.
  return CheckUSBAudio(kProductIdentifier);
}

// ---- OpenController ------------------------------------------------------

OpenController::OpenController(uint32_t index) {
  status_ = open_pipes(&pipes_, index);
}

OpenController OpenController::given(VLTDeviceInterfaceRef device) {
  // A null device falls back to controller 0 by library enumeration.
  if (device == nullptr) return OpenController(0);
  OpenController controller;
  controller.given_ = device;
  controller.status_ = open_device(device);
  return controller;
}

// The moved-from object is left with no device and VLT_IO_ERROR, so only one destructor closes the
// controller.
OpenController::OpenController(OpenController &&other) noexcept
    : pipes_(std::exchange(other.pipes_, USBPipes{nullptr, VLT_PRODUCT_ID})),
      given_(std::exchange(other.given_, nullptr)),
      status_(std::exchange(other.status_, VLT_IO_ERROR)) {}

// A status of exclusive access is not closed here, which matches the Tolerated policy of leaving
// the device open.
OpenController::~OpenController() {
  if (given_ != nullptr) {
    if (opened()) close_device(given_);
  } else if (opened()) {
    closeUSB(&pipes_);
  }
}

// ---- Device steps ---------------------------------------------------------

DeviceStep broadcastWrite(std::vector<Write> writes) {
  // writes is moved into the closure, which runs later and may run more than once.
  return [writes = std::move(writes)] {
    const uint32_t count = controllerCount();
    for (uint32_t index = 0; index < count; ++index) {
      OpenController controller(index);
      if (!controller.opened()) continue;
      // Each send's status is dropped; a failing controller does not stop the others.
      for (const Write &write : writes) write.send(controller.device(), write.value);
    }
    return VLT_RESULT_SUCCESS;
  };
}

SingleWriteOutcome sendToOneController(VLTDeviceInterfaceRef device, bool send,
                                       const std::vector<Write> &writes) {
  SingleWriteOutcome outcome;
  // When send is false, nothing is opened and the outcome keeps its defaults.
  if (!send) return outcome;
  OpenController controller = OpenController::given(device);
  outcome.openStatus = controller.status();
  // Exclusive access is let through here, so the writes still go out on a device that is not fully
  // opened.
  if (!controller.usable(ExclusiveAccess::Tolerated)) return outcome;
  outcome.sent = true;
  for (const Write &write : writes) {
    outcome.writeStatus = write.send(controller.device(), write.value);
    // Stops at the first failure and keeps its status for resultOf.
    if (outcome.writeStatus != VLT_IO_SUCCESS) break;
  }
  return outcome;
}

uint32_t resultOf(const SingleWriteOutcome &outcome) {
  // Examples: if the open gives exclusive access and a write fails, the result is 106. If the open
  // succeeds and a write fails, it is 107. If the open fails any other way, it is 107 before the
  // writes are looked at.
  if (outcome.openStatus != VLT_IO_SUCCESS && outcome.openStatus != VLT_IO_EXCLUSIVE_ACCESS) {
    return VLT_RESULT_DEVICE_FAILED;
  }
  if (!outcome.sent || outcome.writeStatus == VLT_IO_SUCCESS) {
    return VLT_RESULT_SUCCESS;
  }
  return outcome.openStatus == VLT_IO_EXCLUSIVE_ACCESS ? VLT_RESULT_EXCLUSIVE_ACCESS
                                                       : VLT_RESULT_DEVICE_FAILED;
}

DeviceStep singleWrite(VLTDeviceInterfaceRef device, bool send, std::vector<Write> writes) {
  return [device, send, writes = std::move(writes)] {
    return resultOf(sendToOneController(device, send, writes));
  };
}

DeviceStep broadcastRead(ControllerRead read, uint32_t *out) {
  return [read = std::move(read), out] {
    const uint32_t count = controllerCount();
    for (uint32_t index = 0; index < count; ++index) {
      OpenController controller(index);
      if (!controller.opened()) continue;
      const std::optional<uint32_t> value = read(controller.device());
      // One bad controller ends the read with 102, even after values from earlier ones were
      // written.
      if (!value) return VLT_RESULT_INVALID_ARGUMENT;
      *out = *value;
    }
    return VLT_RESULT_SUCCESS;
  };
}

DeviceStep deviceRead(DeviceRead request) {
  return [request = std::move(request)] {
    uint32_t result;
    {
      OpenController controller = OpenController::given(request.device);
      // With EndsCall and exclusive access, the step returns before any request; the device is not
      // closed, since its open did not succeed.
      if (controller.exclusive() && request.exclusive == ExclusiveAccess::EndsCall) {
        return VLT_RESULT_EXCLUSIVE_ACCESS;
      }
      // openFailed runs only on this path, just before 107.
      if (!controller.usable(request.exclusive)) {
        if (request.openFailed) request.openFailed();
        return VLT_RESULT_DEVICE_FAILED;
      }
      if (request.read(controller.device()) == VLT_IO_SUCCESS) {
        result = VLT_RESULT_SUCCESS;
      } else {
        // A failed read after a tolerated exclusive open gives 106; after a full open it gives
        // 107.
        return controller.exclusive() ? VLT_RESULT_EXCLUSIVE_ACCESS : VLT_RESULT_DEVICE_FAILED;
      }
    }  // closed here when the open succeeded
    // The controller is closed by now, so accept only interprets what read left behind. Without
    // accept the result is 100.
    return request.accept ? request.accept() : result;
  };
}

DeviceStep readStored(std::function<uint32_t(const platform::PlistDict &)> use) {
  return [use = std::move(use)] { return useSettings(use); };
}

uint32_t storedLowByte(const std::string &key, uint32_t defaultValue, uint32_t *out) {
  *out = defaultValue;
  return runCallFrame({.deviceStep = readStored([&](const platform::PlistDict &s) {
                         if (auto value = s.getInteger(key))
                           *out = static_cast<uint32_t>(*value & 0xFF);
                         return VLT_RESULT_SUCCESS;
                       })});
}

}  // namespace luma::framework
