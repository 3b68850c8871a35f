/*
 * Tracks the hidraw nodes whose parent HID device carries a given vendor and product ID, using
 * udev. reportPresent() enumerates the hidraw devices already present, and dispatch() drains the
 * monitor's add and remove events. Both paths add devices through arrived(), which filters on
 * HID_ID and skips any node already in present_. A device seen both by the enumeration and by a
 * monitor event is therefore reported once. Removals are matched against present_ by node path
 * alone.
 */
#include "platform/hid_watcher.h"

#include <libudev.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

namespace luma::platform {

bool hidIdMatches(const char *hidId, uint16_t vendorId, uint16_t productId) {
  if (hidId == nullptr) return false;
  unsigned bus = 0;
  unsigned vendor = 0;
  unsigned product = 0;
  // Example: "0003:00001209:00000009" gives bus 3, vendor 0x1209 and product 9; fewer than three
  // fields never match.
  if (std::sscanf(hidId, "%x:%x:%x", &bus, &vendor, &product) != 3) {
    return false;
  }
  return vendor == vendorId && product == productId;
}

namespace {

// One overload per udev type, so a single UdevPtr alias unrefs any of them.
struct UdevDeleter {
  void operator()(udev *u) const { udev_unref(u); }
  void operator()(udev_monitor *m) const { udev_monitor_unref(m); }
  void operator()(udev_enumerate *e) const { udev_enumerate_unref(e); }
  void operator()(udev_device *d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

class UdevHidWatcher final : public HidDeviceWatcher {
 public:
  UdevHidWatcher(UdevPtr<udev> context, UdevPtr<udev_monitor> monitor, uint16_t vendorId,
                 uint16_t productId, Events events)
      : udev_(std::move(context)),
        monitor_(std::move(monitor)),
        vendorId_(vendorId),
        productId_(productId),
        events_(std::move(events)) {}

  void reportPresent() override {
    UdevPtr<udev_enumerate> list(udev_enumerate_new(udev_.get()));
    if (!list) return;
    udev_enumerate_add_match_subsystem(list.get(), "hidraw");
    udev_enumerate_scan_devices(list.get());
    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list.get())) {
      UdevPtr<udev_device> device(
          udev_device_new_from_syspath(udev_.get(), udev_list_entry_get_name(entry)));
      if (device) arrived(device.get());
    }
  }

  int fd() const override { return udev_monitor_get_fd(monitor_.get()); }

  void dispatch() override {
    while (true) {
      // A null device means nothing more is queued, which ends the loop.
      UdevPtr<udev_device> device(udev_monitor_receive_device(monitor_.get()));
      if (!device) return;
      const char *action = udev_device_get_action(device.get());
      if (action == nullptr) continue;
      if (std::strcmp(action, "add") == 0) {
        arrived(device.get());
      } else if (std::strcmp(action, "remove") == 0) {
        left(device.get());
      }
    }
  }

  size_t deviceCount() const override { return present_.size(); }

 private:
  bool matches(udev_device *hidraw) const {
    // The HID_ID property sits on the parent hid device, not on the hidraw node.
    udev_device *hid = udev_device_get_parent_with_subsystem_devtype(hidraw, "hid", nullptr);
    if (hid == nullptr) return false;
    return hidIdMatches(udev_device_get_property_value(hid, "HID_ID"), vendorId_, productId_);
  }

  void arrived(udev_device *hidraw) {
    const char *node = udev_device_get_devnode(hidraw);
    if (node == nullptr || !matches(hidraw)) return;
    const std::string path = node;
    // Needed because the monitor may also deliver an add for a node the enumeration already
    // reported.
    if (std::find(present_.begin(), present_.end(), path) != present_.end()) {
      return;  // seen by the enumeration already
    }
    present_.push_back(path);
    if (events_.added) events_.added(path);
  }

  // A removed device's attributes are gone; it is known by its node.
  void left(udev_device *hidraw) {
    const char *node = udev_device_get_devnode(hidraw);
    if (node == nullptr) return;
    auto it = std::find(present_.begin(), present_.end(), node);
    if (it == present_.end()) return;
    // Copied before erase, which invalidates the iterator.
    const std::string path = *it;
    present_.erase(it);
    if (events_.removed) events_.removed(path);
  }

  UdevPtr<udev> udev_;
  UdevPtr<udev_monitor> monitor_;
  const uint16_t vendorId_;
  const uint16_t productId_;
  const Events events_;
  std::vector<std::string> present_;
};

}  // namespace

std::unique_ptr<HidDeviceWatcher> makeHidDeviceWatcher(uint16_t vendorId, uint16_t productId,
                                                       HidDeviceWatcher::Events events) {
  UdevPtr<udev> context(udev_new());
  if (!context) return nullptr;
  // The "udev" source delivers events after udev has processed them.
  UdevPtr<udev_monitor> monitor(udev_monitor_new_from_netlink(context.get(), "udev"));
  if (!monitor) return nullptr;
  // Receiving starts here, before any reportPresent(), so devices that arrive in between are
  // queued, and arrived() drops duplicates.
  if (udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "hidraw", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor.get()) < 0) {
    return nullptr;
  }
  return std::make_unique<UdevHidWatcher>(std::move(context), std::move(monitor), vendorId,
                                          productId, std::move(events));
}

}  // namespace luma::platform
