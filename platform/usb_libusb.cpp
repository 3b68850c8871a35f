// The USB layer on libusb-1.0. One libusb context serves the whole process
// while anything uses it (devices, monitors, a keeper); it is created again
// when the next user comes, so that it reads the bus afresh. A context
// belongs to the process that set it up: a forked child leaves its parent's
// alone (its threads do not exist there) and sets up its own.
#include <libusb.h>
#include <poll.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <deque>
#include <mutex>
#include <utility>

#include "platform/usb.h"

namespace luma::platform {
namespace {

// The interface open() claims: a device is held by claiming its first
// interface.
constexpr int kClaimedInterface = 0;

constexpr unsigned kRequestTimeoutMs = 1000;

IOReturn toIOReturn(int libusbError) {
  switch (libusbError) {
    case LIBUSB_SUCCESS:
      return kIOReturnSuccess;
    case LIBUSB_ERROR_NO_DEVICE:
      return kIOReturnNoDevice;
    case LIBUSB_ERROR_ACCESS:
      return kIOReturnNotPrivileged;
    case LIBUSB_ERROR_BUSY:
      return kIOReturnExclusiveAccess;
    case LIBUSB_ERROR_TIMEOUT:
      return kIOReturnTimeout;
    case LIBUSB_ERROR_PIPE:
      return kIOUSBPipeStalled;
    case LIBUSB_ERROR_OVERFLOW:
      return kIOReturnOverrun;
    case LIBUSB_ERROR_NO_MEM:
      return kIOReturnNoMemory;
    default:
      return kIOReturnError;
  }
}

// Identity values come from the cached device descriptor and cannot fail.
template <typename T>
IOReturn report(T &out, T value) {
  out = value;
  return kIOReturnSuccess;
}

// The process's libusb context and one epoll fd over libusb's own fds, so
// an owner's loop can wait for libusb events (hot-plug among them).
class LibusbContext {
 public:
  static std::shared_ptr<LibusbContext> create() {
    auto ctx = std::shared_ptr<LibusbContext>(new LibusbContext());
    if (!ctx->ctx_) return nullptr;
    return ctx;
  }

  // False in a forked child for its parent's context: nothing of it may be
  // used or ended there.
  bool ownedHere() const { return owner_ == getpid(); }

  // In a forked child only the child's own epoll fd is closed.
  ~LibusbContext() {
    if (ctx_ && ownedHere()) {
      libusb_set_pollfd_notifiers(ctx_, nullptr, nullptr, nullptr);
      libusb_exit(ctx_);
    }
    if (epoll_ >= 0) ::close(epoll_);
  }

  libusb_context *get() const { return ctx_; }
  int eventFd() const { return epoll_; }

  // Runs what libusb has pending (hot-plug callbacks, completions) and
  // returns at once.
  void handleEventsNow() {
    timeval zero{0, 0};
    libusb_handle_events_timeout_completed(ctx_, &zero, nullptr);
  }

 private:
  LibusbContext() {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    if (epoll_ < 0 || libusb_init(&ctx_) != LIBUSB_SUCCESS) {
      ctx_ = nullptr;
      return;
    }
    libusb_set_pollfd_notifiers(ctx_, &fdAdded, &fdRemoved, this);
    if (const libusb_pollfd **fds = libusb_get_pollfds(ctx_)) {
      for (const libusb_pollfd **p = fds; *p; ++p) fdAdded((*p)->fd, (*p)->events, this);
      libusb_free_pollfds(fds);
    }
  }

  // Files that epoll cannot watch (an emulated device node is a regular
  // file) are left out; they never carry hot-plug events.
  static void fdAdded(int fd, short events, void *self) {
    epoll_event ev{};
    ev.events = ((events & POLLIN) ? EPOLLIN : 0u) | ((events & POLLOUT) ? EPOLLOUT : 0u);
    ev.data.fd = fd;
    epoll_ctl(static_cast<LibusbContext *>(self)->epoll_, EPOLL_CTL_ADD, fd, &ev);
  }

  static void fdRemoved(int fd, void *self) {
    epoll_ctl(static_cast<LibusbContext *>(self)->epoll_, EPOLL_CTL_DEL, fd, nullptr);
  }

  libusb_context *ctx_ = nullptr;
  int epoll_ = -1;
  pid_t owner_ = getpid();
};

// Which context the process uses now, and the one kept between uses.
struct ContextRegistry {
  std::mutex mutex;
  std::weak_ptr<LibusbContext> current;
  std::shared_ptr<LibusbContext> kept;
  bool keep = false;
  bool forkHandlersSet = false;
  uint64_t created = 0;
};

// Ends with this code (process exit, or unloading the library it is linked
// into), and the kept context with it.
ContextRegistry &registry() {
  static ContextRegistry r;
  return r;
}

std::shared_ptr<LibusbContext> acquireContext() {
  ContextRegistry &r = registry();
  std::lock_guard lock(r.mutex);
  // A parent's context (kept across a fork that did not run the fork
  // handlers) is only let go: its destructor leaves libusb alone here.
  if (r.kept && !r.kept->ownedHere()) r.kept.reset();
  auto ctx = r.current.lock();
  if (!ctx || !ctx->ownedHere()) {
    ctx = LibusbContext::create();
    if (!ctx) return nullptr;
    ++r.created;
    r.current = ctx;
  }
  if (r.keep && !r.kept) r.kept = ctx;
  return ctx;
}

// Before a fork the kept context ends (unless a device or monitor still
// uses it), so that the child starts with libusb at rest; the registry's
// lock is held across the fork so the child gets it unlocked.
void beforeFork() {
  ContextRegistry &r = registry();
  r.mutex.lock();
  r.kept.reset();
}

void afterFork() {
  registry().mutex.unlock();
}

class LibusbDevice final : public UsbDevice {
 public:
  LibusbDevice(std::shared_ptr<LibusbContext> ctx, libusb_device *dev)
      : ctx_(std::move(ctx)), dev_(libusb_ref_device(dev)) {
    libusb_get_device_descriptor(dev_, &descriptor_);
  }

  ~LibusbDevice() override {
    if (!ctx_->ownedHere()) return;
    if (claimed_) libusb_release_interface(handle_, kClaimedInterface);
    if (handle_) libusb_close(handle_);
    libusb_unref_device(dev_);
  }

  IOReturn open() override {
    if (claimed_) return kIOReturnSuccess;
    if (IOReturn r = ensureHandle(); r != kIOReturnSuccess) return r;
    IOReturn r = toIOReturn(libusb_claim_interface(handle_, kClaimedInterface));
    claimed_ = r == kIOReturnSuccess;
    return r;
  }

  IOReturn close() override {
    if (!claimed_) return kIOReturnNotOpen;
    libusb_release_interface(handle_, kClaimedInterface);
    claimed_ = false;
    return kIOReturnSuccess;
  }

  void closeConnection() override {
    if (claimed_ || !handle_) return;
    libusb_close(handle_);
    handle_ = nullptr;
  }

  IOReturn controlRequest(uint8_t bmRequestType, uint8_t bRequest, uint16_t wValue, uint16_t wIndex,
                          void *data, uint16_t &length) override {
    const uint16_t asked = length;
    length = 0;
    if (asked > 0 && !data) return kIOReturnBadArgument;
    if (IOReturn r = ensureHandle(); r != kIOReturnSuccess) return r;
    int n = libusb_control_transfer(handle_, bmRequestType, bRequest, wValue, wIndex,
                                    static_cast<unsigned char *>(data), asked, kRequestTimeoutMs);
    if (n < 0) return toIOReturn(n);
    length = static_cast<uint16_t>(n);
    return kIOReturnSuccess;
  }

  IOReturn deviceClass(uint8_t &out) override { return report(out, descriptor_.bDeviceClass); }
  IOReturn deviceSubClass(uint8_t &out) override {
    return report(out, descriptor_.bDeviceSubClass);
  }
  IOReturn vendorId(uint16_t &out) override { return report(out, descriptor_.idVendor); }
  IOReturn productId(uint16_t &out) override { return report(out, descriptor_.idProduct); }
  IOReturn releaseNumber(uint16_t &out) override { return report(out, descriptor_.bcdDevice); }
  IOReturn stringIndexes(uint8_t &manufacturer, uint8_t &product, uint8_t &serial) override {
    report(manufacturer, descriptor_.iManufacturer);
    report(product, descriptor_.iProduct);
    return report(serial, descriptor_.iSerialNumber);
  }

  IOReturn locationId(uint32_t &out) override {
    uint8_t ports[7];
    int n = libusb_get_port_numbers(dev_, ports, sizeof ports);
    if (n < 0) return toIOReturn(n);
    out = static_cast<uint32_t>(libusb_get_bus_number(dev_)) << 24;
    for (int i = 0; i < n && i < 6; ++i)
      out |= static_cast<uint32_t>(ports[i] & 0xF) << (20 - 4 * i);
    return kIOReturnSuccess;
  }

 private:
  IOReturn ensureHandle() {
    if (handle_) return kIOReturnSuccess;
    return toIOReturn(libusb_open(dev_, &handle_));
  }

  std::shared_ptr<LibusbContext> ctx_;
  libusb_device *dev_;
  libusb_device_descriptor descriptor_{};
  libusb_device_handle *handle_ = nullptr;
  bool claimed_ = false;
};

class LibusbHotplugMonitor final : public UsbHotplugMonitor {
 public:
  LibusbHotplugMonitor(std::shared_ptr<LibusbContext> ctx, Callback cb)
      : ctx_(std::move(ctx)), cb_(std::move(cb)) {}

  bool start(uint16_t vendorId, uint16_t productId) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    queued_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (epoll_ < 0 || queued_ < 0 || !watch(ctx_->eventFd()) || !watch(queued_)) return false;
    auto events = static_cast<libusb_hotplug_event>(LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED |
                                                    LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT);
    registered_ = libusb_hotplug_register_callback(ctx_->get(), events, LIBUSB_HOTPLUG_NO_FLAGS,
                                                   vendorId, productId, LIBUSB_HOTPLUG_MATCH_ANY,
                                                   &onHotplug, this, &handle_) == LIBUSB_SUCCESS;
    return registered_;
  }

  ~LibusbHotplugMonitor() override {
    if (registered_ && ctx_->ownedHere()) libusb_hotplug_deregister_callback(ctx_->get(), handle_);
    if (epoll_ >= 0) ::close(epoll_);
    if (queued_ >= 0) ::close(queued_);
  }

  int fd() const override { return epoll_; }

  void dispatch() override {
    ctx_->handleEventsNow();
    uint64_t count;
    while (read(queued_, &count, sizeof count) > 0) {
    }
    std::deque<std::pair<Event, UsbDeviceRef>> events;
    {
      std::lock_guard lock(mutex_);
      events.swap(events_);
    }
    for (auto &[event, device] : events) cb_(event, device);
  }

 private:
  bool watch(int fd) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    return epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev) == 0;
  }

  // Runs inside libusb's event handling, on whichever thread does it: the
  // event is only queued here and handed out by dispatch().
  static int onHotplug(libusb_context *, libusb_device *dev, libusb_hotplug_event event,
                       void *user) {
    auto *self = static_cast<LibusbHotplugMonitor *>(user);
    auto device = std::make_shared<LibusbDevice>(self->ctx_, dev);
    Event e = event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED ? Event::Arrived : Event::Left;
    {
      std::lock_guard lock(self->mutex_);
      self->events_.emplace_back(e, std::move(device));
    }
    uint64_t one = 1;
    [[maybe_unused]] auto written = write(self->queued_, &one, sizeof one);
    return 0;
  }

  std::shared_ptr<LibusbContext> ctx_;
  Callback cb_;
  int epoll_ = -1;
  int queued_ = -1;
  bool registered_ = false;
  libusb_hotplug_callback_handle handle_{};
  std::mutex mutex_;
  std::deque<std::pair<Event, UsbDeviceRef>> events_;
};

}  // namespace

std::vector<UsbDeviceRef> enumerateUsbDevices() {
  std::vector<UsbDeviceRef> out;
  auto ctx = acquireContext();
  if (!ctx) return out;
  libusb_device **list = nullptr;
  ssize_t n = libusb_get_device_list(ctx->get(), &list);
  for (ssize_t i = 0; i < n; ++i) out.push_back(std::make_shared<LibusbDevice>(ctx, list[i]));
  if (list) libusb_free_device_list(list, 1);
  return out;
}

std::unique_ptr<UsbHotplugMonitor> makeUsbHotplugMonitor(uint16_t vendorId, uint16_t productId,
                                                         UsbHotplugMonitor::Callback cb) {
  auto ctx = acquireContext();
  if (!ctx || !libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) return nullptr;
  auto monitor = std::make_unique<LibusbHotplugMonitor>(std::move(ctx), std::move(cb));
  if (!monitor->start(vendorId, productId)) return nullptr;
  return monitor;
}

void keepUsbContext() {
  ContextRegistry &r = registry();
  std::lock_guard lock(r.mutex);
  if (!r.forkHandlersSet) {
    r.forkHandlersSet = pthread_atfork(&beforeFork, &afterFork, &afterFork) == 0;
  }
  r.keep = true;
}

void releaseKeptUsbContext() {
  std::shared_ptr<LibusbContext> released;
  ContextRegistry &r = registry();
  std::lock_guard lock(r.mutex);
  released = std::move(r.kept);
}

uint64_t usbContextsCreated() {
  ContextRegistry &r = registry();
  std::lock_guard lock(r.mutex);
  return r.created;
}

}  // namespace luma::platform
