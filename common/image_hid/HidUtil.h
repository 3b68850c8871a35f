// The image tool's HID connection to the controller: finds it, holds the most
// recently added one, writes 64-byte output reports to it and hands every
// input report to one listener (HidHandler) on the message thread.
//
// There is one open connection per process (HidUtil::instance()). Devices are
// found by the platform's HID watcher (platform/hid_watcher.h) and opened as
// platform HID devices (platform/hid_device.h), whose reader thread hands
// every input report here; each is posted on to the message thread. The connection knows nothing of
// what the reports mean.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "common/image_hid/HidHandler.h"
#include "platform/hid_device.h"
#include "platform/hid_watcher.h"
#include "protocol/usb_identity.h"

namespace luma::imagetool {

// What the connection needs of the thread it is opened on: in the
// application JUCE's message thread (HidUtilJuce.h wires it), in tests a
// small loop of their own.
struct HidMessageThread {
  // Runs `work` later on the message thread. Called from any thread.
  std::function<void(std::function<void()> work)> post;
  // Calls `onReadable` on the message thread whenever `fd` is readable,
  // until unwatchFd(fd).
  std::function<void(int fd, std::function<void()> onReadable)> watchFd;
  std::function<void(int fd)> unwatchFd;
};

class HidUtil {
 public:
  static constexpr size_t kReportSize = 64;
  // Product identifier table; the entry at modelIndex() is matched.
  static constexpr std::array<uint32_t, 2> kProductIds{0, luma::protocol::kProductId};

  using WatcherFactory = std::function<std::unique_ptr<platform::HidDeviceWatcher>(
      uint16_t vendorId, uint16_t productId, platform::HidDeviceWatcher::Events events)>;

  explicit HidUtil(HidMessageThread thread,
                   WatcherFactory makeWatcher = platform::makeHidDeviceWatcher);
  // Runs close(). Held in a shared pointer by the controller link and by
  // every sending thread, so it may end on either.
  virtual ~HidUtil();
  HidUtil(const HidUtil &) = delete;
  HidUtil &operator=(const HidUtil &) = delete;

  // The open connection of this process, or null.
  static HidUtil *instance();

  // Makes this object the process's connection and starts looking for the
  // controller. Devices already present are reported to deviceAdded soon
  // after, from the message thread, later arrivals as they come. Does
  // nothing while a connection is open. Message thread.
  void open(HidHandler *handler);

  // Stops looking, closes the device and forgets the listener; safe when
  // not open. Message thread.
  void close();

  // Writes one output report (report ID 0 and the 64 bytes) to the most
  // recently added device, when this object is the open connection. A
  // failure is logged ("IOHIDDeviceSetReport failed.") and otherwise
  // ignored. Any thread: the device stays open until the write has
  // returned, so a close or removal meanwhile never meets a closed handle.
  void sendReport(std::span<const uint8_t, kReportSize> report);

  // The last input report, capped at 64 bytes. Message thread.
  const uint8_t *inputBuffer() const { return inputBuffer_.get(); }
  uint32_t inputLength() const { return inputLength_; }

  HidHandler *handler() const { return handler_; }
  int modelIndex() const { return modelIndex_; }

  // Log name of a report type: 0 INPUT, 1 OUTPUT, 2 FEATURE, else DUH.
  static const char *reportTypeName(int type);

 private:
  void startWatching();
  void stopWatching();
  void deviceMatched(const std::string &path);
  void deviceGone(const std::string &path);
  void reportArrived(const void *sender, const std::vector<uint8_t> &report);
  std::shared_ptr<platform::HidDevice> openChannel(const std::string &path);
  std::shared_ptr<platform::HidDevice> takeDevice();
  void postHere(std::function<void(HidUtil &)> work);

  const HidMessageThread thread_;
  const WatcherFactory makeWatcher_;

  HidHandler *handler_ = nullptr;
  int modelIndex_ = 0;
  // Stands in for the HID manager: finds devices, reports arrivals.
  std::unique_ptr<platform::HidDeviceWatcher> manager_;
  int watchedFd_ = -1;

  // Most recently added device; null until the first one arrives and after
  // it went away. Swapped under the mutex; a sender keeps its own reference
  // for the length of a write.
  std::mutex deviceMutex_;
  std::shared_ptr<platform::HidDevice> device_;

  std::unique_ptr<uint8_t[]> inputBuffer_;
  uint32_t inputLength_ = 0;

  // Work posted to the message thread holds a weak reference to this and
  // is dropped once the connection is closed.
  std::shared_ptr<HidUtil *> alive_;

  static std::atomic<HidUtil *> instance_;
};

}  // namespace luma::imagetool
