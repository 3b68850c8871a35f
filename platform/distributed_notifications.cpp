/*
 * Carries named notifications as sd-bus signals whose body is a name string followed by an a{sx}
 * array of key/value pairs. Posting shares one connection per process, guarded by a mutex, which
 * is reopened and tried again once when a send fails. Each observer creates its own Connection on
 * first use and adds one match rule per observed name. Whenever that connection has to be
 * reopened, all the matches are added again. Incoming signals reach ObserverAccess::onSignal,
 * which decodes the body and calls the observer's private deliver(); dispatch() counts what
 * deliver() hands to handlers.
 */
#include "platform/distributed_notifications.h"

#include <mutex>
#include <set>

#include <systemd/sd-bus.h>
#include <unistd.h>

namespace luma::platform {

namespace {

// An sd-bus connection is tied to the process that opened it; after fork()
// the child opens its own and leaves the parent's alone.
struct BusHandle {
  sd_bus *bus = nullptr;
  // Pid that opened the bus; a forked child sees a different getpid() and treats the handle as not
  // its own.
  pid_t owner = 0;

  bool usable() const { return bus != nullptr && owner == getpid() && sd_bus_is_open(bus) > 0; }
  void drop() {
    // Only the opening process unrefs the connection; a child just forgets the pointer, so the
    // parent's connection is left alone.
    if (bus != nullptr && owner == getpid()) sd_bus_flush_close_unref(bus);
    bus = nullptr;
  }
  bool open() {
    drop();
    sd_bus *fresh = nullptr;
    // On failure drop() has already cleared bus, so usable() stays false.
    if (sd_bus_open_user(&fresh) < 0) return false;
    bus = fresh;
    owner = getpid();
    return true;
  }
};

int appendUserInfo(sd_bus_message *m, const UserInfo &info) {
  // The result of opening the container is checked at the top of the loop, or after it when info
  // is empty, so a failed open is returned before anything is appended.
  int r = sd_bus_message_open_container(m, 'a', "{sx}");
  for (const auto &[key, value] : info) {
    if (r < 0) return r;
    r = sd_bus_message_append(m, "{sx}", key.c_str(), value);
  }
  if (r < 0) return r;
  return sd_bus_message_close_container(m);
}

int readUserInfo(sd_bus_message *m, UserInfo &info) {
  int r = sd_bus_message_enter_container(m, 'a', "{sx}");
  if (r < 0) return r;
  for (;;) {
    const char *key = nullptr;
    int64_t value = 0;
    r = sd_bus_message_read(m, "{sx}", &key, &value);
    // Zero means the array has no more entries; a negative value is a decoding error.
    if (r <= 0) break;
    info.emplace_back(key, value);
  }
  if (r < 0) return r;
  return sd_bus_message_exit_container(m);
}

// Quotes a match-rule value: a ' inside it is written as '\'' .
std::string quoteMatchValue(const std::string &value) {
  // Example: it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : value) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

std::string matchRule(const NotificationChannel &channel, const std::string &name) {
  // Example: name "A B" on a channel gives
  // type='signal',interface='<interface>',member='<member>',path='<path>',arg0='A B'.
  return std::string("type='signal',interface='") + channel.interface + "',member='" +
         channel.member + "',path='" + channel.path + "',arg0=" + quoteMatchValue(name);
}

std::mutex postMutex;
BusHandle postBus;

}  // namespace

bool userInfoValue(const UserInfo &info, const std::string &key, int64_t &value) {
  // Returns the first entry with that key; value is left unchanged when none matches.
  for (const auto &[k, v] : info) {
    if (k == key) {
      value = v;
      return true;
    }
  }
  return false;
}

// One attempt on the current posting connection.
int sendSignal(sd_bus *bus, const NotificationChannel &channel, const std::string &name,
               const UserInfo &info) {
  sd_bus_message *m = nullptr;
  int r = sd_bus_message_new_signal(bus, &m, channel.path, channel.interface, channel.member);
  if (r >= 0) r = sd_bus_message_append(m, "s", name.c_str());
  if (r >= 0) r = appendUserInfo(m, info);
  if (r >= 0) r = sd_bus_send(bus, m, nullptr);
  // Flushing makes the call return only once the message has been written to the bus.
  if (r >= 0) r = sd_bus_flush(bus);
  sd_bus_message_unref(m);
  return r;
}

bool postNotification(const NotificationChannel &channel, const std::string &name,
                      const UserInfo &info) {
  std::lock_guard<std::mutex> guard(postMutex);
  // A connection that broke since the last post (the bus restarted) is
  // opened afresh once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Reopens only when the handle is unusable; a failing open ends the post at once.
    if (!postBus.usable() && !postBus.open()) return false;
    if (sendSignal(postBus.bus, channel, name, info) >= 0) return true;
    // After a failed send the connection is dropped, so the second pass opens a new one.
    postBus.drop();
  }
  return false;
}

struct NotificationObserver::Connection {
  BusHandle handle;
  std::set<std::string> matched;
};

// Gives the sd-bus callback access to the observer's private delivery.
struct ObserverAccess {
  static int onSignal(sd_bus_message *m, void *userdata, sd_bus_error *) {
    const char *name = nullptr;
    if (sd_bus_message_read(m, "s", &name) < 0 || name == nullptr) return 0;
    UserInfo info;
    if (readUserInfo(m, info) < 0) return 0;
    static_cast<NotificationObserver *>(userdata)->deliver(name, info);
    return 0;
  }
};

NotificationObserver::Connection *NotificationObserver::connection() {
  if (connection_ == nullptr) connection_ = new Connection();
  Connection *c = connection_;
  if (c->handle.usable()) return c;
  // Cleared before reopening, so names from the lost connection never count as matched.
  c->matched.clear();
  if (!c->handle.open()) return nullptr;
  // A reopened connection (after fork or a lost bus) needs its matches again.
  for (const auto &entry : handlers_) {
    // A failed match leaves the name out of matched, so a later observe() of that name tries
    // again.
    if (sd_bus_add_match(c->handle.bus, nullptr, matchRule(channel_, entry.first).c_str(),
                         ObserverAccess::onSignal, this) >= 0)
      c->matched.insert(entry.first);
  }
  return c;
}

void NotificationObserver::observe(const std::string &name, Handler handler) {
  bool replaced = false;
  // A replaced handler keeps its place; handlers_ never shrinks, because forget() only nulls the
  // handler.
  for (auto &entry : handlers_) {
    if (entry.first == name) {
      entry.second = std::move(handler);
      replaced = true;
    }
  }
  if (!replaced) handlers_.emplace_back(name, std::move(handler));
  Connection *c = connection();
  // Skips names that already have a match, so each name keeps a single match on this connection.
  if (c == nullptr || c->matched.count(name) != 0) return;
  if (sd_bus_add_match(c->handle.bus, nullptr, matchRule(channel_, name).c_str(),
                       ObserverAccess::onSignal, this) >= 0)
    c->matched.insert(name);
}

void NotificationObserver::forget(const std::string &name) {
  for (auto &entry : handlers_) {
    if (entry.first == name) entry.second = nullptr;
  }
}

int NotificationObserver::fd() {
  // No handlers means observe() was never called, so no connection is opened here.
  if (handlers_.empty()) return -1;
  Connection *c = connection();
  return c == nullptr ? -1 : sd_bus_get_fd(c->handle.bus);
}

int NotificationObserver::dispatch() {
  if (handlers_.empty()) return -1;
  Connection *c = connection();
  if (c == nullptr) return -1;
  delivered_ = 0;
  // Runs until sd_bus_process reports no more work (0) or an error (negative); signals are
  // delivered through onSignal, which raises delivered_.
  while (sd_bus_process(c->handle.bus, nullptr) > 0) {
  }
  return delivered_;
}

void NotificationObserver::deliver(const std::string &name, const UserInfo &info) {
  Handler handler;
  for (const auto &entry : handlers_) {
    if (entry.first == name) handler = entry.second;
  }
  // Forgotten names keep their match but are skipped here and not counted.
  if (!handler) return;
  ++delivered_;
  // A copy: the handler may register or unregister while it runs.
  handler(name, info);
}

}  // namespace luma::platform
