#include "platform/session_bus_name.h"

#include <cerrno>

#include <systemd/sd-bus.h>

namespace luma::platform {

SessionBusName::SessionBusName(const std::string &name) {
  if (sd_bus_open_user(&bus_) < 0) {
    bus_ = nullptr;
    return;
  }
  // Without queueing: a name that is taken stays with its owner.
  const int requested = sd_bus_request_name(bus_, name.c_str(), 0);
  if (requested >= 0 || requested == -EALREADY) {
    result_ = Result::Owned;
  } else if (requested == -EEXIST) {
    result_ = Result::OwnedByAnother;
  }
}

SessionBusName::~SessionBusName() {
  // Closing the connection gives the name back.
  if (bus_ != nullptr) sd_bus_flush_close_unref(bus_);
}

}  // namespace luma::platform
