// Distributed notifications between processes, carried as D-Bus signals on
// the session bus (sd-bus).
//
// A notification has a name ("LUMA-K90 InputAudio Change") and an ordered
// list of integer values (its userInfo). Every notification travels as one
// signal on the channel its owner chooses
//   path, interface, member              the channel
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

namespace luma::platform {

// The signal that carries a program family's notifications.
struct NotificationChannel {
  const char *path;
  const char *interface;
  const char *member;
};

using UserInfo = std::vector<std::pair<std::string, int64_t>>;

// The value of `key`, when present.
bool userInfoValue(const UserInfo &info, const std::string &key, int64_t &value);

// Sends the notification and waits until the bus has it. False when there
// is no session bus or sending failed. Safe from any thread.
bool postNotification(const NotificationChannel &channel, const std::string &name,
                      const UserInfo &info);

// A receiving side: one bus connection with one match per observed name.
// Handlers run inside dispatch(), on the thread that calls it (the thread
// that polls fd()). A process keeps one observer per channel for as long as
// it runs.
class NotificationObserver {
 public:
  using Handler = std::function<void(const std::string &name, const UserInfo &info)>;

  explicit NotificationObserver(const NotificationChannel &channel) : channel_(channel) {}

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
  struct Connection;
  Connection *connection();
  void deliver(const std::string &name, const UserInfo &info);
  friend struct ObserverAccess;

  NotificationChannel channel_;
  Connection *connection_ = nullptr;
  int delivered_ = 0;
  std::vector<std::pair<std::string, Handler>> handlers_;
};

}  // namespace luma::platform
