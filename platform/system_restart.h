// Asking the system to restart: logind's Reboot method on the system bus,
// with interactive authorisation, so that the user may be asked to allow it.
// The bus is the one DBUS_SYSTEM_BUS_ADDRESS names, else the system's.
#pragma once

namespace luma::platform {

struct RestartRequestResult {
  enum class Failure {
    kNone,
    kNoBus,       // the system bus could not be reached
    kNoMessage,   // the method call could not be built
    kSendFailed,  // sending failed or logind answered with an error
  };
  Failure failure = Failure::kNone;
  int error = 0;  // with kSendFailed: a negative error number
};

class RestartRequester {
 public:
  virtual ~RestartRequester() = default;
  virtual RestartRequestResult requestRestart() = 0;
};

// Waits for logind's answer (up to two minutes), because the authorisation
// is checked against the caller while it is still connected.
class LogindRestartRequester : public RestartRequester {
 public:
  RestartRequestResult requestRestart() override;
};

}  // namespace luma::platform
