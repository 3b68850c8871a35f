// Finds the hidraw nodes of one HID device model (vendor and product ID) and
// tells of arrivals and removals. The udev implementation enumerates the
// "hidraw" subsystem and listens to a udev monitor; the owner polls fd() and
// calls dispatch() when it is readable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace luma::platform {

class HidDeviceWatcher {
 public:
  // Both get the device node path (e.g. /dev/hidraw3).
  struct Events {
    std::function<void(const std::string &path)> added;
    std::function<void(const std::string &path)> removed;
  };

  virtual ~HidDeviceWatcher() = default;

  // Reports to `added` every matching device present now that was not
  // reported before, in discovery order.
  virtual void reportPresent() = 0;
  // Readable while events are waiting for dispatch().
  virtual int fd() const = 0;
  // Handles every waiting event without blocking. Only removals of devices
  // that were reported as added are reported.
  virtual void dispatch() = 0;
  // Matching devices reported as added and not yet removed.
  virtual size_t deviceCount() const = 0;
};

// Null when no udev monitor can be created.
std::unique_ptr<HidDeviceWatcher> makeHidDeviceWatcher(uint16_t vendorId, uint16_t productId,
                                                       HidDeviceWatcher::Events events);

// True when a HID_ID udev value ("0003:00001209:00000009": bus, vendor,
// product in hex) names the given vendor and product.
bool hidIdMatches(const char *hidId, uint16_t vendorId, uint16_t productId);

}  // namespace luma::platform
