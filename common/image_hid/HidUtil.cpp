/*
 * Holds the process's single HID connection: open() claims the static instance slot and starts a
 * device watcher whose descriptor the message thread watches, and arrivals and removals swap the
 * current device under a mutex and tell the handler. Each device's reader thread posts input
 * reports to the message thread, where they are copied into the input buffer before the handler
 * runs. Posted work holds a weak reference to alive_, so work still queued when close() resets it
 * does nothing.
 */
#include "common/image_hid/HidUtil.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/log.h"

namespace luma::imagetool {

using platform::logf;
using platform::logLine;

std::atomic<HidUtil *> HidUtil::instance_{nullptr};

HidUtil::HidUtil(HidMessageThread thread, WatcherFactory makeWatcher)
    : thread_(std::move(thread)),
      makeWatcher_(std::move(makeWatcher)),
      inputBuffer_(new uint8_t[kReportSize]()) {}

HidUtil::~HidUtil() {
  close();
}

HidUtil *HidUtil::instance() {
  return instance_.load();
}

const char *HidUtil::reportTypeName(int type) {
  static constexpr const char *kNames[] = {"INPUT", "OUTPUT", "FEATURE"};
  if (type < 0 || type >= static_cast<int>(std::size(kNames))) return "DUH";
  return kNames[type];
}

void HidUtil::open(HidHandler *handler) {
  HidUtil *none = nullptr;
  // Only the first object to open succeeds; a later one keeps no handler and starts nothing.
  if (!instance_.compare_exchange_strong(none, this)) return;
  handler_ = handler;
  // Selects kProductIds[1] as the product the watcher matches.
  modelIndex_ = 1;
  // A new token on each open, so work posted before an earlier close cannot reach this session.
  alive_ = std::make_shared<HidUtil *>(this);
  startWatching();
}

void HidUtil::close() {
  // Only the open connection gives up the instance; a second object whose
  // open() did nothing leaves the first one alone. Giving it up first stops
  // senders before the device goes.
  HidUtil *self = this;
  instance_.compare_exchange_strong(self, nullptr);
  stopWatching();
  if (std::shared_ptr<platform::HidDevice> device = takeDevice()) device->close();
  std::memset(inputBuffer_.get(), 0, kReportSize);
  inputLength_ = 0;
  alive_.reset();
  handler_ = nullptr;
  modelIndex_ = 0;
}

void HidUtil::sendReport(std::span<const uint8_t, kReportSize> report) {
  // An object that is not the open connection sends nothing.
  if (instance() != this) return;
  std::shared_ptr<platform::HidDevice> device;
  {
    std::lock_guard<std::mutex> lock(deviceMutex_);
    device = device_;
  }
  std::array<uint8_t, kReportSize + 1> bytes{};  // report ID 0, then the report
  std::copy(report.begin(), report.end(), bytes.begin() + 1);
  // The write runs outside the lock on the copied pointer; a null device, before any arrival or
  // after a removal, is logged like a failed write.
  if (!device || !device->write(bytes)) logLine("IOHIDDeviceSetReport failed.");
}

void HidUtil::startWatching() {
  platform::HidDeviceWatcher::Events events;
  events.added = [this](const std::string &path) { deviceMatched(path); };
  events.removed = [this](const std::string &path) { deviceGone(path); };
  if (platform::initHidAccess()) {
    manager_ = makeWatcher_(luma::protocol::kVendorId,
                            static_cast<uint16_t>(kProductIds[modelIndex_]), std::move(events));
  }
  if (!manager_) {
    logLine("IOHIDManagerOpen failed.");
    return;
  }
  watchedFd_ = manager_->fd();
  if (watchedFd_ >= 0) {
    // Each time the watcher's descriptor is readable, the message thread calls dispatch(); a
    // watcher without a descriptor is not watched here.
    thread_.watchFd(watchedFd_, [this] { manager_->dispatch(); });
  }
  // Like the arrival of a new device, the ones already present are
  // reported from the message loop, after open() has returned.
  postHere([](HidUtil &self) {
    if (self.manager_) self.manager_->reportPresent();
  });
}

void HidUtil::stopWatching() {
  if (watchedFd_ >= 0) thread_.unwatchFd(watchedFd_);
  watchedFd_ = -1;
  manager_.reset();
}

void HidUtil::deviceMatched(const std::string &path) {
  logf("Device added: count: %ld", static_cast<long>(manager_->deviceCount()));
  std::shared_ptr<platform::HidDevice> added = openChannel(path);
  std::shared_ptr<platform::HidDevice> previous;
  {
    std::lock_guard<std::mutex> lock(deviceMutex_);
    // The new device replaces the previous one even when openChannel failed and returned null,
    // which leaves no device to send to.
    previous = std::exchange(device_, added);
  }
  // The replaced device is closed outside the lock.
  if (previous) previous->close();
  if (handler_ != nullptr) handler_->deviceAdded();
}

void HidUtil::deviceGone(const std::string &path) {
  logf("Device removed: count: %ld", static_cast<long>(manager_->deviceCount()));
  std::shared_ptr<platform::HidDevice> gone;
  {
    std::lock_guard<std::mutex> lock(deviceMutex_);
    // Only the removal of the current device clears it, but the handler is told of every removal.
    if (device_ && device_->path() == path) gone = std::exchange(device_, {});
  }
  if (gone) gone->close();
  if (handler_ != nullptr) handler_->deviceRemoved();
}

void HidUtil::reportArrived(const void *sender, const std::vector<uint8_t> &report) {
  if (instance() != this) return;
  logf(
      "IOHIDDeviceRef[%p]: result=0x%08x reportType=%s reportID=%d "
      "reportLength=%ld: ",
      sender, 0u, reportTypeName(0), 0, static_cast<long>(report.size()));
  // Reports longer than 64 bytes are cut to 64; the handler reads them through inputBuffer() and
  // inputLength() during its call.
  inputLength_ = static_cast<uint32_t>(std::min(report.size(), kReportSize));
  std::memcpy(inputBuffer_.get(), report.data(), inputLength_);
  if (handler_ != nullptr) handler_->inputReportReceived();
}

std::shared_ptr<platform::HidDevice> HidUtil::openChannel(const std::string &path) {
  std::weak_ptr<HidUtil *> alive = alive_;
  // Runs on the device's reader thread: the report is moved into work posted to the message
  // thread, and that work drops it once this session's token has expired.
  auto toMessageThread = [alive, post = thread_.post](const void *sender,
                                                      std::vector<uint8_t> report) {
    post([alive, sender, report = std::move(report)] {
      if (std::shared_ptr<HidUtil *> self = alive.lock()) {
        (*self)->reportArrived(sender, report);
      }
    });
  };
  std::string error;
  std::shared_ptr<platform::HidDevice> channel =
      platform::openHidDevice(path, std::move(toMessageThread), &error);
  if (!channel) logLine(error);
  return channel;
}

std::shared_ptr<platform::HidDevice> HidUtil::takeDevice() {
  std::lock_guard<std::mutex> lock(deviceMutex_);
  return std::exchange(device_, {});
}

void HidUtil::postHere(std::function<void(HidUtil &)> work) {
  std::weak_ptr<HidUtil *> alive = alive_;
  thread_.post([alive, work = std::move(work)] {
    if (std::shared_ptr<HidUtil *> self = alive.lock()) work(**self);
  });
}

}  // namespace luma::imagetool
