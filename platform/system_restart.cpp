/*
 * Opens a private system-bus connection and builds logind's Reboot call with interactive set to
 * true and interactive authorisation allowed. It then waits synchronously for the answer and maps
 * each failing step to its own Failure value. The message and the connection are released on every
 * path before returning.
 */
#include "platform/system_restart.h"

#include <cstdint>

#include <systemd/sd-bus.h>

namespace luma::platform {

namespace {

constexpr const char *kLogindService = "org.freedesktop.login1";
constexpr const char *kLogindPath = "/org/freedesktop/login1";
constexpr const char *kLogindManager = "org.freedesktop.login1.Manager";
// 120 s, passed to sd_bus_call in microseconds.
constexpr uint64_t kAnswerTimeoutMicroseconds = 120ull * 1000 * 1000;

using Failure = RestartRequestResult::Failure;

// The Reboot(interactive = true) call, allowed to ask the user.
sd_bus_message *rebootCall(sd_bus *bus) {
  sd_bus_message *call = nullptr;
  if (sd_bus_message_new_method_call(bus, &call, kLogindService, kLogindPath, kLogindManager,
                                     "Reboot") < 0) {
    return nullptr;
  }
  // "b" with 1 is Reboot's interactive flag; if either step fails the half-built message is
  // released and the caller only sees null.
  if (sd_bus_message_append(call, "b", 1) < 0 ||
      sd_bus_message_set_allow_interactive_authorization(call, 1) < 0) {
    sd_bus_message_unref(call);
    return nullptr;
  }
  return call;
}

}  // namespace

RestartRequestResult LogindRestartRequester::requestRestart() {
  sd_bus *bus = nullptr;
  if (sd_bus_open_system(&bus) < 0) return {Failure::kNoBus, 0};
  // Stays kNone with error 0 unless a later step assigns a failure.
  RestartRequestResult result;
  sd_bus_message *call = rebootCall(bus);
  if (call == nullptr) {
    result = {Failure::kNoMessage, 0};
  } else {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    const int sent = sd_bus_call(bus, call, kAnswerTimeoutMicroseconds, &error, nullptr);
    if (sent < 0) result = {Failure::kSendFailed, sent};
    sd_bus_error_free(&error);
    sd_bus_message_unref(call);
  }
  sd_bus_flush_close_unref(bus);
  return result;
}

}  // namespace luma::platform
