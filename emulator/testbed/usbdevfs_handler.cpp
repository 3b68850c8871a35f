#include "emulator/testbed/usbdevfs_handler.h"

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <umockdev.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace luma::emulator {
namespace {

constexpr size_t kSetupSize = 8;

using Clock = std::chrono::steady_clock;

// Owning reference to one piece of client memory that umockdev mirrors.
struct DataRef {
  UMockdevIoctlData *data = nullptr;
  explicit DataRef(UMockdevIoctlData *d = nullptr) : data(d) {}
  DataRef(const DataRef &) = delete;
  DataRef(DataRef &&o) noexcept : data(o.data) { o.data = nullptr; }
  DataRef &operator=(DataRef &&o) noexcept {
    std::swap(data, o.data);
    return *this;
  }
  ~DataRef() {
    if (data) g_object_unref(data);
  }
  usbdevfs_urb *urb() const { return reinterpret_cast<usbdevfs_urb *>(data->data); }
};

DataRef resolve(UMockdevIoctlData *parent, size_t offset, size_t len) {
  GError *error = nullptr;
  UMockdevIoctlData *d = umockdev_ioctl_data_resolve(parent, offset, len, &error);
  if (error) g_error_free(error);
  return DataRef(d);
}

// A submitted URB the controller has not answered yet: a slow controller
// answers it at `answerAt`, a silent one (or an interrupt IN) never, until
// the host discards it or the device goes away.
struct PendingUrb {
  DataRef urb;
  std::optional<Clock::time_point> answerAt;
  std::optional<uint16_t> wIndex;  // of a control request
};

// URBs of one open file of the device node. Holds a reference to the
// client so that its address is not reused while the state is kept.
struct ClientUrbs {
  explicit ClientUrbs(UMockdevIoctlClient *c) : client(c) { g_object_ref(client); }
  ~ClientUrbs() { g_object_unref(client); }
  ClientUrbs(const ClientUrbs &) = delete;
  ClientUrbs &operator=(const ClientUrbs &) = delete;

  UMockdevIoctlClient *client;
  std::deque<DataRef> done;  // completed, waiting to be reaped
  std::deque<PendingUrb> pending;
};

class UsbdevfsHandler {
 public:
  UsbdevfsHandler(int controller, std::shared_ptr<ControllerModel> model,
                  std::shared_ptr<RequestLog> log)
      : controller_(controller), model_(std::move(model)), log_(std::move(log)) {}

  gboolean handle(UMockdevIoctlClient *client) {
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData *arg = umockdev_ioctl_client_get_arg(client);
    forgetClosedClients();
    const gboolean handled = dispatch(client, request, arg);
    model_->setWaitingRequests(waitingControlUrbs());
    return handled;
  }

  void vanished(UMockdevIoctlClient *client) {
    std::erase_if(claims_, [client](const auto &c) { return c.second == client; });
    clients_.erase(client);
    model_->setWaitingRequests(waitingControlUrbs());
  }

 private:
  gboolean dispatch(UMockdevIoctlClient *client, unsigned long request, UMockdevIoctlData *arg) {
    if (!model_->connected()) return afterRemoval(client, request, arg);
    answerDueUrbs();
    switch (request) {
      case USBDEVFS_GET_CAPABILITIES:
        return capabilities(client, arg);
      case USBDEVFS_CLAIMINTERFACE:
        return claim(client, arg);
      case USBDEVFS_RELEASEINTERFACE:
        return release(client, arg);
      case USBDEVFS_SUBMITURB:
        return submit(client, arg);
      case USBDEVFS_REAPURB:
      case USBDEVFS_REAPURBNDELAY:
        return reap(client, arg);
      case USBDEVFS_DISCARDURB:
        return discard(client, arg);
      default:
        return finish(client, -1, ENOTTY);
    }
  }

  std::vector<uint16_t> waitingControlUrbs() const {
    std::vector<uint16_t> out;
    for (const auto &[c, urbs] : clients_)
      for (const PendingUrb &p : urbs->pending)
        if (p.wIndex) out.push_back(*p.wIndex);
    return out;
  }

  // A program that ended without closing gives back its claims, as the
  // kernel does when its file is closed.
  void forgetClosedClients() {
    std::vector<UMockdevIoctlClient *> closed;
    for (const auto &[client, state] : clients_)
      if (!umockdev_ioctl_client_get_connected(client)) closed.push_back(client);
    for (auto *client : closed) vanished(client);
  }

  // As the kernel does for a device that went away: every URB on its way
  // is given back with -ESHUTDOWN, completed URBs can still be reaped, and
  // every other request (and a reap with nothing left) fails with ENODEV.
  gboolean afterRemoval(UMockdevIoctlClient *client, unsigned long request,
                        UMockdevIoctlData *arg) {
    for (auto &[c, urbs] : clients_) {
      for (PendingUrb &p : urbs->pending) {
        p.urb.urb()->status = -ESHUTDOWN;
        p.urb.urb()->actual_length = 0;
        urbs->done.push_back(std::move(p.urb));
      }
      urbs->pending.clear();
    }
    const bool reaping = request == USBDEVFS_REAPURB || request == USBDEVFS_REAPURBNDELAY;
    auto it = clients_.find(client);
    if (!reaping || it == clients_.end() || it->second->done.empty())
      return finish(client, -1, ENODEV);
    return reap(client, arg);
  }

  // A slow controller's answers whose time has come. The host keeps
  // reaping while a transfer is on its way (the node is a plain file to
  // poll(), always ready), so answering here is on time.
  void answerDueUrbs() {
    const Clock::time_point now = Clock::now();
    for (auto &[c, urbs] : clients_) {
      auto &pending = urbs->pending;
      for (auto p = pending.begin(); p != pending.end();) {
        if (!p->answerAt || *p->answerAt > now) {
          ++p;
          continue;
        }
        p->answerAt.reset();
        if (answerControl(p->urb) == true) {
          urbs->done.push_back(std::move(p->urb));
          p = pending.erase(p);
        } else {
          ++p;  // malformed or unanswered: waits for the host's discard
        }
      }
    }
  }

  ClientUrbs &stateOf(UMockdevIoctlClient *client) {
    auto &state = clients_[client];
    if (!state) state = std::make_unique<ClientUrbs>(client);
    return *state;
  }

  static gboolean finish(UMockdevIoctlClient *client, long result, int err) {
    umockdev_ioctl_client_complete(client, result, err);
    return TRUE;
  }

  gboolean capabilities(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
    DataRef caps = resolve(arg, 0, sizeof(uint32_t));
    if (!caps.data) return finish(client, -1, EFAULT);
    uint32_t value =
        USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
    std::memcpy(caps.data->data, &value, sizeof value);
    return finish(client, 0, 0);
  }

  static bool interfaceNumber(UMockdevIoctlData *arg, unsigned &out) {
    DataRef number = resolve(arg, 0, sizeof(unsigned));
    if (!number.data) return false;
    std::memcpy(&out, number.data->data, sizeof out);
    return true;
  }

  // Like the kernel, one open file at a time holds an interface. The
  // settings interface also counts as held while the model says so.
  gboolean claim(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
    unsigned iface = 0;
    if (!interfaceNumber(arg, iface)) return finish(client, -1, EFAULT);
    const bool heldElsewhere =
        (iface == static_cast<unsigned>(kSettingsInterface) && model_->heldExclusively()) ||
        (claims_.count(iface) && claims_[iface] != client);
    if (heldElsewhere) return finish(client, -1, EBUSY);
    stateOf(client);
    claims_[iface] = client;
    return finish(client, 0, 0);
  }

  gboolean release(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
    unsigned iface = 0;
    if (!interfaceNumber(arg, iface)) return finish(client, -1, EFAULT);
    auto it = claims_.find(iface);
    if (it == claims_.end() || it->second != client) return finish(client, -1, EINVAL);
    claims_.erase(it);
    return finish(client, 0, 0);
  }

  gboolean submit(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
    DataRef urbData = resolve(arg, 0, sizeof(usbdevfs_urb));
    if (!urbData.data) return finish(client, -1, EFAULT);
    usbdevfs_urb *urb = urbData.urb();
    auto &urbs = stateOf(client);
    if (urb->type == USBDEVFS_URB_TYPE_CONTROL) {
      if (urb->buffer_length < static_cast<int>(kSetupSize)) return finish(client, -1, EINVAL);
      const std::optional<uint16_t> wIndex = setupIndex(urbData);
      if (auto delay = model_->responseDelayOf(wIndex.value_or(0)); delay.count() > 0) {
        urbs.pending.push_back({std::move(urbData), Clock::now() + delay, wIndex});
        return finish(client, 0, 0);
      }
      auto answered = answerControl(urbData);
      if (!answered) return finish(client, -1, EINVAL);
      if (*answered)
        urbs.done.push_back(std::move(urbData));
      else
        urbs.pending.push_back({std::move(urbData), std::nullopt, wIndex});
    } else if (urb->endpoint & 0x80) {
      urbs.pending.push_back({std::move(urbData), std::nullopt, std::nullopt});
    } else {
      urb->actual_length = urb->buffer_length;
      urb->status = 0;
      urbs.done.push_back(std::move(urbData));
    }
    return finish(client, 0, 0);
  }

  // The wIndex of a control URB's setup packet. The buffer is resolved
  // whole: umockdev keeps the first resolution of a pointer.
  static std::optional<uint16_t> setupIndex(const DataRef &urbData) {
    DataRef setup = resolve(urbData.data, offsetof(usbdevfs_urb, buffer),
                            static_cast<size_t>(urbData.urb()->buffer_length));
    if (!setup.data) return std::nullopt;
    return static_cast<uint16_t>(setup.data->data[4] | setup.data->data[5] << 8);
  }

  // Fills in the URB from the model. Empty for a malformed URB; false when
  // the controller leaves it unanswered (it waits for the host's discard).
  std::optional<bool> answerControl(const DataRef &urbData) {
    usbdevfs_urb *urb = urbData.urb();
    if (urb->buffer_length < static_cast<int>(kSetupSize)) return std::nullopt;
    DataRef buffer = resolve(urbData.data, offsetof(usbdevfs_urb, buffer),
                             static_cast<size_t>(urb->buffer_length));
    if (!buffer.data) return std::nullopt;
    uint8_t *bytes = buffer.data->data;
    SetupPacket setup{bytes[0], bytes[1], static_cast<uint16_t>(bytes[2] | bytes[3] << 8),
                      static_cast<uint16_t>(bytes[4] | bytes[5] << 8),
                      static_cast<uint16_t>(bytes[6] | bytes[7] << 8)};
    const size_t room = static_cast<size_t>(urb->buffer_length) - kSetupSize;
    const size_t stage = std::min<size_t>(setup.wLength, room);
    const bool in = (setup.bmRequestType & 0x80) != 0;
    ControlAnswer answer = model_->handleControl(
        setup, in ? std::span<const uint8_t>() : std::span(bytes + kSetupSize, stage));
    size_t transferred = 0;
    if (answer.ok) {
      transferred = in ? std::min(answer.data.size(), stage) : stage;
      if (in) std::memcpy(bytes + kSetupSize, answer.data.data(), transferred);
    }
    urb->status = answer.ok ? 0 : -EPIPE;
    urb->actual_length = static_cast<int>(transferred);
    log_->add({controller_, setup.bmRequestType, setup.bRequest, setup.wValue, setup.wIndex,
               setup.wLength, static_cast<uint16_t>(transferred), answer.ok});
    return !answer.unanswered;
  }

  gboolean reap(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
    auto it = clients_.find(client);
    if (it == clients_.end() || it->second->done.empty()) return finish(client, -1, EAGAIN);
    DataRef target = resolve(arg, 0, sizeof(void *));
    if (!target.data) return finish(client, -1, EFAULT);
    DataRef urbData = std::move(it->second->done.front());
    it->second->done.pop_front();
    umockdev_ioctl_data_set_ptr(target.data, 0, urbData.data);
    return finish(client, 0, 0);
  }

  gboolean discard(UMockdevIoctlClient *client, UMockdevIoctlData *arg) {
    auto it = clients_.find(client);
    if (it == clients_.end()) return finish(client, -1, EINVAL);
    unsigned long address = 0;
    std::memcpy(&address, arg->data, std::min<size_t>(sizeof address, arg->data_len));
    auto &pending = it->second->pending;
    for (auto p = pending.begin(); p != pending.end(); ++p) {
      if (p->urb.data->client_addr != address) continue;
      p->urb.urb()->status = -ENOENT;
      p->urb.urb()->actual_length = 0;
      it->second->done.push_back(std::move(p->urb));
      pending.erase(p);
      return finish(client, 0, 0);
    }
    return finish(client, -1, EINVAL);
  }

  const int controller_;
  const std::shared_ptr<ControllerModel> model_;
  const std::shared_ptr<RequestLog> log_;
  std::map<UMockdevIoctlClient *, std::unique_ptr<ClientUrbs>> clients_;
  std::map<unsigned, UMockdevIoctlClient *> claims_;
};

gboolean onIoctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self) {
  return static_cast<UsbdevfsHandler *>(self)->handle(client);
}

void onVanished(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self) {
  static_cast<UsbdevfsHandler *>(self)->vanished(client);
}

void destroyHandler(gpointer self, GClosure *) {
  delete static_cast<UsbdevfsHandler *>(self);
}

}  // namespace

UMockdevIoctlBase *makeUsbdevfsHandler(int controller, std::shared_ptr<ControllerModel> model,
                                       std::shared_ptr<RequestLog> log) {
  UMockdevIoctlBase *base = umockdev_ioctl_base_new();
  auto *self = new UsbdevfsHandler(controller, std::move(model), std::move(log));
  g_signal_connect_data(base, "handle-ioctl", G_CALLBACK(onIoctl), self, destroyHandler,
                        GConnectFlags(0));
  g_signal_connect(base, "client-vanished", G_CALLBACK(onVanished), self);
  return base;
}

}  // namespace luma::emulator
