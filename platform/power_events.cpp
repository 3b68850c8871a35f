/*
 * Turns logind's PrepareForSleep signal on the system bus into WillSleep or HasPoweredOn
 * callbacks. makePowerEvents first checks that logind runs, then listenForPrepareForSleep opens
 * the bus and registers the match, returning the object only when both succeed. The owner polls
 * fd() and calls dispatch(), and the callback runs inside that call.
 */
#include "platform/power_events.h"

#include <systemd/sd-bus.h>

#include "platform/console_session.h"

namespace luma::platform {

namespace {

class LogindPowerEvents final : public PowerEvents {
 public:
  explicit LogindPowerEvents(Callback callback) : callback_(std::move(callback)) {}
  ~LogindPowerEvents() override {
    if (slot_ != nullptr) sd_bus_slot_unref(slot_);
    // The match slot is dropped before the bus, so onSignal cannot run against a destroyed object;
    // queued outgoing messages are flushed before the bus closes.
    if (bus_ != nullptr) sd_bus_flush_close_unref(bus_);
  }

  bool connect() {
    if (sd_bus_open_system(&bus_) < 0) return false;
    return sd_bus_match_signal(bus_, &slot_, "org.freedesktop.login1", "/org/freedesktop/login1",
                               "org.freedesktop.login1.Manager", "PrepareForSleep",
                               &LogindPowerEvents::onSignal, this) >= 0;
  }

  int fd() const override { return sd_bus_get_fd(bus_); }

  void dispatch() override {
    // Keeps processing until nothing is pending, since one readable event may carry several
    // messages.
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
  }

 private:
  // PrepareForSleep(true) before sleeping, (false) once the system is up.
  static int onSignal(sd_bus_message *message, void *userdata, sd_bus_error *) {
    int starting = 0;
    if (sd_bus_message_read(message, "b", &starting) < 0) return 0;
    auto *self = static_cast<LogindPowerEvents *>(userdata);
    self->callback_(starting ? Event::WillSleep : Event::HasPoweredOn);
    return 0;
  }

  Callback callback_;
  sd_bus *bus_ = nullptr;
  sd_bus_slot *slot_ = nullptr;
};

}  // namespace

std::unique_ptr<PowerEvents> makePowerEvents(PowerEvents::Callback callback) {
  if (!logindRunning()) return nullptr;
  return listenForPrepareForSleep(std::move(callback));
}

std::unique_ptr<PowerEvents> listenForPrepareForSleep(PowerEvents::Callback callback) {
  auto events = std::make_unique<LogindPowerEvents>(std::move(callback));
  if (!events->connect()) return nullptr;
  return events;
}

}  // namespace luma::platform
