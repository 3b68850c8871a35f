// Preloaded ahead of libumockdev-preload.so.0 in every process of a test
// bed, so that each process listening for device events gets every event,
// as each process does with its own netlink socket under real udev.
//
// umockdev turns a process's uevent netlink socket into a Unix socket bound
// at "$UMOCKDEV_DIR/event<fd>", and the test bed sends each event to every
// "event[0-9]*" socket it finds there. Two processes whose sockets have the
// same descriptor number (a program and the tool it starts, both opening
// libusb the same way) compute the same path: the later one unlinks the
// earlier one's socket and binds its own, and from then on the first
// process hears nothing. Here such a socket is bound at
// "$UMOCKDEV_DIR/event<fd>_<pid>" instead, which no other live process
// uses; the test bed removes the paths of sockets that were closed.
#include <dlfcn.h>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using BindFunction = int (*)(int, const sockaddr *, socklen_t);

BindFunction nextBind() {
  static BindFunction next = reinterpret_cast<BindFunction>(dlsym(RTLD_NEXT, "bind"));
  return next;
}

// The C library's own bind, past umockdev's wrapper, which would bind the
// socket at its per-descriptor path.
BindFunction libcBind() {
  static BindFunction bind = [] {
    void *libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return libc ? reinterpret_cast<BindFunction>(dlsym(libc, "bind")) : nullptr;
  }();
  return bind;
}

// A netlink address given to a Unix socket: umockdev replaced the uevent
// socket the program asked for.
bool isTestBedUeventSocket(int fd, const sockaddr *address) {
  if (address == nullptr || address->sa_family != AF_NETLINK) return false;
  if (std::getenv("UMOCKDEV_DIR") == nullptr) return false;
  int domain = 0;
  socklen_t size = sizeof domain;
  return getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) == 0 && domain == AF_UNIX;
}

int bindPerProcess(int fd) {
  BindFunction bind = libcBind();
  if (bind == nullptr) {
    errno = ENOSYS;
    return -1;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const int length = std::snprintf(address.sun_path, sizeof address.sun_path, "%s/event%d_%d",
                                   std::getenv("UMOCKDEV_DIR"), fd, static_cast<int>(getpid()));
  if (length < 0 || static_cast<size_t>(length) >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  // Left by an ended process that had the same process ID.
  unlink(address.sun_path);
  return bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int bind(int fd, const sockaddr *address,
                                                           socklen_t length) {
  if (isTestBedUeventSocket(fd, address)) return bindPerProcess(fd);
  BindFunction next = nextBind();
  if (next == nullptr) {
    errno = ENOSYS;
    return -1;
  }
  return next(fd, address, length);
}
