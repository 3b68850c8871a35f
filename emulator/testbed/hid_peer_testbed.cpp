#include "emulator/testbed/hid_peer_testbed.h"
#include "emulator/model/usb_descriptors.h"

#include <linux/hidraw.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <umockdev.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace luma::emulator {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// How long a read waits for a report before it fails with EAGAIN.
constexpr milliseconds kReadHold{20};

// Runs delayed work of every HID node (held reads, slow writes and answers,
// unplug requests) on one thread that lives as long as the process.
class Timer {
 public:
  static Timer &shared() {
    static Timer timer;
    return timer;
  }

  void after(milliseconds delay, std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.emplace(Clock::now() + delay, std::move(task));
    wake_.notify_one();
  }

  ~Timer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      wake_.notify_one();
    }
    thread_.join();
  }

 private:
  Timer() : thread_([this] { run(); }) {}

  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      if (tasks_.empty()) {
        wake_.wait(lock);
        continue;
      }
      const auto due = tasks_.begin()->first;
      if (Clock::now() < due) {
        wake_.wait_until(lock, due);
        continue;
      }
      std::function<void()> task = std::move(tasks_.begin()->second);
      tasks_.erase(tasks_.begin());
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::multimap<Clock::time_point, std::function<void()>> tasks_;
  std::thread thread_;
};

std::string printed(const char *format, unsigned value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

void completeRead(UMockdevIoctlClient *client, const std::vector<uint8_t> &bytes) {
  UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
  const size_t n = std::min(static_cast<size_t>(arg->data_len), bytes.size());
  std::vector<uint8_t> copy(bytes.begin(), bytes.begin() + n);
  umockdev_ioctl_data_update(arg, 0, copy.data(), static_cast<gint>(n));
  umockdev_ioctl_client_complete(client, static_cast<glong>(n), 0);
}

void fail(UMockdevIoctlClient *client, int error) {
  umockdev_ioctl_client_complete(client, -1, error);
}

}  // namespace

// State shared by the add-on, its ioctl handler and the delayed work. The
// handler stays attached after an unplug (files may still be open on the
// node) and keeps the state until the test bed ends.
struct HidPeerAddOn::Node : std::enable_shared_from_this<Node> {
  std::shared_ptr<HidPeer> peer;
  std::string devNode;
  uint16_t vendorId = 0;
  uint16_t productId = 0;

  // Where the nodes sit while attached. A detach by the test bed and an
  // unplug the peer asked for (on the timer thread) take turns here, so
  // the nodes are removed once, and never after the test bed has let go.
  std::mutex attachMutex;
  bool attached = false;
  UMockdevTestbed *bed = nullptr;
  std::vector<std::string> sysfsPaths;  // interface, HID device, hidraw
  std::shared_ptr<ControllerModel> model;

  std::mutex mutex;
  bool gone = false;
  std::deque<std::vector<uint8_t>> ready;  // input reports to be read
  std::deque<std::pair<uint64_t, UMockdevIoctlClient *>> heldReads;
  uint64_t nextReadId = 1;

  bool isGone() {
    std::lock_guard<std::mutex> lock(mutex);
    return gone;
  }

  // Every read waiting now fails; later ones fail at once. Reads fail with
  // EIO like the kernel's hidraw reads of a removed device; writes and
  // ioctls with ENODEV.
  void markGone() {
    std::lock_guard<std::mutex> lock(mutex);
    gone = true;
    ready.clear();
    for (auto &[id, client] : heldReads) {
      fail(client, EIO);
      g_object_unref(client);
    }
    heldReads.clear();
  }

  void deliver(std::vector<uint8_t> report) {
    std::lock_guard<std::mutex> lock(mutex);
    if (gone) return;
    if (heldReads.empty()) {
      ready.push_back(std::move(report));
      return;
    }
    UMockdevIoctlClient *client = heldReads.front().second;
    heldReads.pop_front();
    completeRead(client, report);
    g_object_unref(client);
  }

  void read(UMockdevIoctlClient *client) {
    std::lock_guard<std::mutex> lock(mutex);
    if (gone) return fail(client, EIO);
    if (!ready.empty()) {
      completeRead(client, ready.front());
      ready.pop_front();
      return;
    }
    const uint64_t id = nextReadId++;
    heldReads.emplace_back(id, g_object_ref(client));
    Timer::shared().after(kReadHold, [self = shared_from_this(), id] { self->expireRead(id); });
  }

  void expireRead(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = std::find_if(heldReads.begin(), heldReads.end(),
                           [id](const auto &held) { return held.first == id; });
    if (it == heldReads.end()) return;  // answered meanwhile
    fail(it->second, EAGAIN);
    g_object_unref(it->second);
    heldReads.erase(it);
  }

  // One output report reached the controller.
  void take(const std::vector<uint8_t> &written) {
    const HidPeerAnswer answer = peer->receive(written);
    const milliseconds delay = peer->controls().replyDelay;
    for (const HidReport &reply : answer.replies) {
      std::vector<uint8_t> bytes(reply.begin(), reply.end());
      if (delay.count() == 0) {
        deliver(std::move(bytes));
      } else {
        Timer::shared().after(delay, [self = shared_from_this(), bytes] { self->deliver(bytes); });
      }
    }
    if (answer.unplug) {
      // Gone at once for the client; the nodes are removed from the timer
      // thread, which may take the test bed's time.
      markGone();
      Timer::shared().after(milliseconds(0),
                            [self = shared_from_this()] { self->requestUnplug(); });
    }
  }

  void write(UMockdevIoctlClient *client) {
    UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
    std::vector<uint8_t> bytes(arg->data, arg->data + arg->data_len);
    if (isGone()) return fail(client, ENODEV);
    const milliseconds delay = peer->controls().writeDelay;
    if (delay.count() == 0) {
      take(bytes);
      umockdev_ioctl_client_complete(client, static_cast<glong>(bytes.size()), 0);
      return;
    }
    g_object_ref(client);
    Timer::shared().after(delay, [self = shared_from_this(), client, bytes] {
      if (self->isGone()) {
        fail(client, ENODEV);
      } else {
        self->take(bytes);
        umockdev_ioctl_client_complete(client, static_cast<glong>(bytes.size()), 0);
      }
      g_object_unref(client);
    });
  }

  void ioctl(UMockdevIoctlClient *client) {
    if (isGone()) return fail(client, ENODEV);
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
    const std::vector<uint8_t> &descriptor = hidReportDescriptor();
    GError *error = nullptr;
    UMockdevIoctlData *data = nullptr;
    if (request == HIDIOCGRDESCSIZE) {
      data = umockdev_ioctl_data_resolve(arg, 0, sizeof(int), &error);
      if (data) *reinterpret_cast<int *>(data->data) = static_cast<int>(descriptor.size());
    } else if (request == HIDIOCGRDESC) {
      data = umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_report_descriptor), &error);
      if (data) {
        auto *d = reinterpret_cast<hidraw_report_descriptor *>(data->data);
        d->size = static_cast<__u32>(descriptor.size());
        std::copy(descriptor.begin(), descriptor.end(), d->value);
      }
    } else if (request == HIDIOCGRAWINFO) {
      data = umockdev_ioctl_data_resolve(arg, 0, sizeof(hidraw_devinfo), &error);
      if (data) {
        auto *info = reinterpret_cast<hidraw_devinfo *>(data->data);
        info->bustype = BUS_USB;
        info->vendor = static_cast<__s16>(vendorId);
        info->product = static_cast<__s16>(productId);
      }
    } else {
      return fail(client, ENOTTY);
    }
    if (error) g_error_free(error);
    if (!data) return fail(client, EFAULT);
    g_object_unref(data);
    umockdev_ioctl_client_complete(client, 0, 0);
  }

  // Sends "remove" for each node, then removes it, the hidraw node first.
  void removeNodes() {
    std::lock_guard<std::mutex> lock(attachMutex);
    if (!attached) return;
    attached = false;
    markGone();
    for (auto it = sysfsPaths.rbegin(); it != sysfsPaths.rend(); ++it) {
      umockdev_testbed_uevent(bed, it->c_str(), "remove");
      umockdev_testbed_remove_device(bed, it->c_str());
    }
  }

  // The controller vanishes: its HID interface goes and its USB side stops
  // answering. The USB device entry stays until the test bed unplugs it.
  void requestUnplug() {
    removeNodes();
    if (model) model->setConnected(false);
  }
};

namespace {

using Node = HidPeerAddOn::Node;

Node &nodeOf(gpointer self) {
  return **static_cast<std::shared_ptr<Node> *>(self);
}

gboolean onIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self) {
  nodeOf(self).ioctl(client);
  return TRUE;
}

gboolean onRead(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self) {
  nodeOf(self).read(client);
  return TRUE;
}

gboolean onWrite(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self) {
  nodeOf(self).write(client);
  return TRUE;
}

void releaseNode(gpointer self, GClosure *) {
  delete static_cast<std::shared_ptr<Node> *>(self);
}

UMockdevIoctlBase *makeHidrawHandler(const std::shared_ptr<Node> &node) {
  UMockdevIoctlBase *base = umockdev_ioctl_base_new();
  auto *self = new std::shared_ptr<Node>(node);
  g_signal_connect_data(base, "handle-ioctl", G_CALLBACK(onIoctl), self, releaseNode,
                        GConnectFlags(0));
  g_signal_connect(base, "handle-read", G_CALLBACK(onRead), self);
  g_signal_connect(base, "handle-write", G_CALLBACK(onWrite), self);
  return base;
}

// Numbers of hidraw nodes and HID devices are never reused in a process:
// the handler of an unplugged node stays attached.
std::atomic<unsigned> nextHidNumber{0};

}  // namespace

const std::vector<uint8_t> &hidReportDescriptor() {
  return hidInterfaceReportDescriptor();
}

HidPeerAddOn::HidPeerAddOn(std::shared_ptr<HidPeer> peer)
    : peer_(std::move(peer)), node_(std::make_shared<Node>()) {
  node_->peer = peer_;
}

HidPeerAddOn::~HidPeerAddOn() = default;

std::string HidPeerAddOn::devNode() const {
  return node_->devNode;
}

void HidPeerAddOn::sendInputReport(std::vector<uint8_t> bytes) {
  node_->deliver(std::move(bytes));
}

bool HidPeerAddOn::attach(UMockdevTestbed *bed, const PluggedDevice &device) {
  const UsbIdentity id = device.model->identity();
  const unsigned number = nextHidNumber++;
  const std::string port = std::to_string(device.port);
  const std::string hidName = printed("0003:%04X:", id.vendorId) + printed("%04X.", id.productId) +
                              printed("%04X", number + 1);
  const std::string interfacePath = device.sysfsPath + "/1-" + port + ":1." + std::to_string(1);
  const std::string hidPath = interfacePath + "/" + hidName;
  const std::string hidrawName = "hidraw" + std::to_string(number);
  const std::string hidrawPath = hidPath + "/hidraw/" + hidrawName;
  node_->devNode = "/dev/" + hidrawName;
  node_->vendorId = id.vendorId;
  node_->productId = id.productId;

  std::string records;
  records += "P: " + interfacePath.substr(4) + "\n";
  records += "E: SUBSYSTEM=usb\nE: DEVTYPE=usb_interface\nE: INTERFACE=3/0/0\n";
  records += "A: bInterfaceNumber=01\\n\nA: bInterfaceClass=03\\n\n";
  records += "A: bInterfaceSubClass=00\\n\nA: bInterfaceProtocol=00\\n\n";
  records += "A: bNumEndpoints=02\\n\n\n";
  records += "P: " + hidPath.substr(4) + "\n";
  records += "E: SUBSYSTEM=hid\n";
  records +=
      "E: HID_ID=0003:" + printed("%08X:", id.vendorId) + printed("%08X", id.productId) + "\n";
  records += "E: HID_NAME=" + id.manufacturer + " " + id.product + "\n";
  records += "E: HID_PHYS=usb-0000:00:14.0-" + port + "/input1\n";
  records += "E: HID_UNIQ=" + id.serial + "\n";
  records += "H: report_descriptor=" + recordHex(hidReportDescriptor()) + "\n\n";
  records += "P: " + hidrawPath.substr(4) + "\n";
  records += "N: " + hidrawName + "=00\n";
  records += "E: SUBSYSTEM=hidraw\nE: DEVNAME=" + node_->devNode + "\n";
  records += "L: device=../../../" + hidName + "\n";

  std::lock_guard<std::mutex> lock(node_->attachMutex);
  // The handler goes first, so that a listener reacting to "add" can open
  // the node at once. The test bed keeps it until it ends.
  UMockdevIoctlBase *handler = makeHidrawHandler(node_);
  GError *error = nullptr;
  const bool ok = umockdev_testbed_attach_ioctl(bed, node_->devNode.c_str(), handler, &error) &&
                  umockdev_testbed_add_from_string(bed, records.c_str(), &error);
  g_object_unref(handler);
  if (error) {
    std::fprintf(stderr, "HID interface not added: %s\n", error->message);
    g_error_free(error);
  }
  if (!ok) return false;
  node_->bed = bed;
  node_->sysfsPaths = {interfacePath, hidPath, hidrawPath};
  node_->model = device.model;
  node_->attached = true;
  return true;
}

void HidPeerAddOn::detach(UMockdevTestbed *) {
  node_->removeNodes();
}

void addHidPeers(TestBed &bed) {
  bed.addControllerAddOn(HidPeerAddOn::kName, [](const PluggedDevice &) {
    return std::make_unique<HidPeerAddOn>(std::make_shared<HidPeer>());
  });
}

HidPeerAddOn *hidPeerAddOn(const TestBed &bed, int number) {
  return dynamic_cast<HidPeerAddOn *>(bed.addOn(number, HidPeerAddOn::kName));
}

std::shared_ptr<HidPeer> hidPeer(const TestBed &bed, int number) {
  HidPeerAddOn *addOn = hidPeerAddOn(bed, number);
  return addOn ? addOn->peer() : nullptr;
}

}  // namespace luma::emulator
