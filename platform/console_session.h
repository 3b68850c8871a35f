// Who sits at the console, on logind (sd-login).
//
// The console user is the user of the active session on seat0; a greeter
// (login screen) session counts as nobody. Where logind does not run at all
// the user running this program counts as the console user, and its own
// session as the one on the console.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace luma::platform {

// True when logind keeps seats on this system.
bool logindRunning();

// The console user, and changes of it.
class ConsoleUserMonitor {
 public:
  virtual ~ConsoleUserMonitor() = default;
  // Empty when nobody (or only the login screen) is at the console.
  virtual std::optional<std::string> currentUser() = 0;
  // Readable when sessions changed; -1 when changes cannot be watched.
  virtual int fd() const = 0;
  // Call when fd() became readable, before asking currentUser() again.
  virtual void dispatch() = 0;
};

std::unique_ptr<ConsoleUserMonitor> makeConsoleUserMonitor();

// The login session this process belongs to.
struct OwnSession {
  std::string userName;
  // Whether it is the active session of its seat; empty when that cannot
  // be told (a session without a seat).
  std::optional<bool> onConsole;
};

// Empty when the process belongs to no login session. A process that the
// user's service manager started (outside every session) belongs to its
// user's graphical session.
std::optional<OwnSession> ownLoginSession();

// The name of the user with this uid, or the number as text.
std::string userNameOf(unsigned uid);

}  // namespace luma::platform
