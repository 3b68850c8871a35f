#include "platform/console_session.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <systemd/sd-login.h>
#include <unistd.h>

namespace luma::platform {

namespace {

// Frees strings that sd-login hands out.
struct FreeDeleter {
  void operator()(char *p) const { std::free(p); }
};
using SdString = std::unique_ptr<char, FreeDeleter>;

SdString adopt(char *p) {
  return SdString(p);
}

std::optional<std::string> activeUserOfSeat0() {
  char *session = nullptr;
  uid_t uid = 0;
  if (sd_seat_get_active("seat0", &session, &uid) < 0 || session == nullptr) {
    return std::nullopt;
  }
  SdString owned = adopt(session);
  char *sessionClass = nullptr;
  if (sd_session_get_class(session, &sessionClass) >= 0) {
    SdString ownedClass = adopt(sessionClass);
    if (std::string(sessionClass) == "greeter") return std::nullopt;
  }
  return userNameOf(uid);
}

class LogindConsoleUserMonitor final : public ConsoleUserMonitor {
 public:
  LogindConsoleUserMonitor() {
    // Seats, sessions and users: a switch of the active session shows in
    // the seat and in both sessions.
    if (sd_login_monitor_new(nullptr, &monitor_) < 0) monitor_ = nullptr;
  }
  ~LogindConsoleUserMonitor() override {
    if (monitor_ != nullptr) sd_login_monitor_unref(monitor_);
  }
  std::optional<std::string> currentUser() override { return activeUserOfSeat0(); }
  int fd() const override { return monitor_ != nullptr ? sd_login_monitor_get_fd(monitor_) : -1; }
  void dispatch() override {
    if (monitor_ != nullptr) sd_login_monitor_flush(monitor_);
  }

 private:
  sd_login_monitor *monitor_ = nullptr;
};

// Without logind the running user is always at the console.
class RunningUserMonitor final : public ConsoleUserMonitor {
 public:
  std::optional<std::string> currentUser() override { return userNameOf(getuid()); }
  int fd() const override { return -1; }
  void dispatch() override {}
};

// The login session of this process. Desktops that start their autostart
// entries as units of the user's service manager leave those programs (and
// their children) outside every session; they act for their user's
// graphical session.
SdString ownSessionId() {
  char *session = nullptr;
  if (sd_pid_get_session(0, &session) >= 0 && session != nullptr) return adopt(session);
  uid_t uid = 0;
  if (sd_pid_get_owner_uid(0, &uid) < 0) return nullptr;
  if (sd_uid_get_display(uid, &session) >= 0 && session != nullptr) return adopt(session);
  return nullptr;
}

}  // namespace

bool logindRunning() {
  return sd_get_seats(nullptr) > 0;
}

std::string userNameOf(unsigned uid) {
  std::vector<char> buffer(4096);
  passwd entry{};
  passwd *found = nullptr;
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr) {
    return found->pw_name;
  }
  return std::to_string(uid);
}

std::unique_ptr<ConsoleUserMonitor> makeConsoleUserMonitor() {
  if (!logindRunning()) return std::make_unique<RunningUserMonitor>();
  return std::make_unique<LogindConsoleUserMonitor>();
}

std::optional<OwnSession> ownLoginSession() {
  if (!logindRunning()) return OwnSession{userNameOf(getuid()), true};
  const SdString owned = ownSessionId();
  if (owned == nullptr) return std::nullopt;
  const char *session = owned.get();
  uid_t uid = 0;
  if (sd_session_get_uid(session, &uid) < 0) return std::nullopt;
  OwnSession own{userNameOf(uid), std::nullopt};
  char *seat = nullptr;
  if (sd_session_get_seat(session, &seat) >= 0 && seat != nullptr) {
    SdString ownedSeat = adopt(seat);
    own.onConsole = sd_session_is_active(session) > 0;
  }
  return own;
}

}  // namespace luma::platform
