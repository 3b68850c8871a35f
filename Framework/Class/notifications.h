// Distributed notifications between the package's processes, carried as
// D-Bus signals on the session bus (sd-bus).
//
// A notification has a name ("LUMA-K90 InputAudio Change") and an ordered
// list of integer values (its userInfo). Every notification travels as one
// signal
//   path      /com/veltronic/LUMAK90/Notification
//   interface com.veltronic.LUMAK90.Notification
//   member    Posted
//   body      (s name, a{sx} userInfo)   entries in the poster's order
// so that names may hold spaces and dashes, which D-Bus member names cannot.
// Observers match on the interface, the member and arg0 = name; the bus
// delivers a signal to every matching connection, the poster's own
// observers included.
//
// Without a session bus, posting does nothing and observing only records
// the handler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace luma::framework {

inline constexpr const char *kNotificationPath =
    "/com/veltronic/LUMAK90/Notification";
inline constexpr const char *kNotificationInterface =
    "com.veltronic.LUMAK90.Notification";
inline constexpr const char *kNotificationMember = "Posted";

using UserInfo = std::vector<std::pair<std::string, int64_t>>;

// The value of `key`, when present.
bool userInfoValue(const UserInfo &info, const std::string &key,
                   int64_t &value);

// Sends the notification and waits until the bus has it. False when there
// is no session bus or sending failed. Safe from any thread.
bool postNotification(const std::string &name, const UserInfo &info);

// The process's receiving side: one bus connection with one match per
// observed name. Handlers run inside dispatch(), on the thread that calls
// it (the thread that polls fd()).
class NotificationObserver {
 public:
  using Handler = std::function<void(const std::string &name,
                                     const UserInfo &info)>;

  static NotificationObserver &instance();

  // Starts delivery of `name` to `handler` (replacing an earlier handler of
  // that name). The bus match is in place when this returns, so anything
  // posted afterwards arrives.
  void observe(const std::string &name, Handler handler);
  // Stops calling the handler of `name`; the match stays.
  void forget(const std::string &name);

  // The connection's fd to poll for input; -1 without a bus or before the
  // first observe().
  int fd();
  // Handles everything that has arrived without blocking. Returns the number
  // of notifications handed to handlers, or -1 without a bus or before the
  // first observe().
  int dispatch();

  NotificationObserver(const NotificationObserver &) = delete;
  NotificationObserver &operator=(const NotificationObserver &) = delete;

 private:
  NotificationObserver() = default;
  struct Connection;
  Connection *connection();
  void deliver(const std::string &name, const UserInfo &info);
  friend struct ObserverAccess;

  Connection *connection_ = nullptr;
  int delivered_ = 0;
  std::vector<std::pair<std::string, Handler>> handlers_;
};

}  // namespace luma::framework
