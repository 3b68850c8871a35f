// Prints what a program sees of the controllers on the bus, one line each:
// "<location ID> <firmware>" in hex, or "<location ID> error <status>".
// `usb_probe exclusive` opens each controller and prints the open status;
// `usb_probe crash` opens them too and ends without closing anything.
// `usb_probe watch <count> <shell command>` starts a hot-plug monitor, runs
// the command, and prints "arrived <location ID>" or "left" for each event
// until <count> events came (or 5 s passed).
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/usb.h"
#include "protocol/usb_identity.h"

namespace {

int watch(int count, const char *command) {
  using Event = luma::platform::UsbHotplugMonitor::Event;
  int seen = 0;
  auto monitor =
      luma::platform::makeUsbHotplugMonitor(luma::protocol::kVendorId, luma::protocol::kProductId,
                                            [&](Event e, const luma::platform::UsbDeviceRef &d) {
                                              uint32_t location = 0;
                                              if (e == Event::Arrived) {
                                                d->locationId(location);
                                                std::printf("arrived %08x\n", location);
                                              } else {
                                                std::printf("left\n");
                                              }
                                              ++seen;
                                            });
  if (!monitor) return 1;
  if (std::system(command) != 0) return 1;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (seen < count && std::chrono::steady_clock::now() < end) {
    pollfd p{monitor->fd(), POLLIN, 0};
    if (poll(&p, 1, 100) > 0) monitor->dispatch();
  }
  return seen == count ? 0 : 1;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::strcmp(argv[1], "watch") == 0) return watch(std::atoi(argv[2]), argv[3]);
  const bool crash = argc > 1 && std::strcmp(argv[1], "crash") == 0;
  const bool exclusive = crash || (argc > 1 && std::strcmp(argv[1], "exclusive") == 0);
  std::vector<luma::platform::UsbDeviceRef> crashed;
  for (const auto &d : luma::platform::enumerateUsbDevices()) {
    uint16_t vid = 0, pid = 0;
    uint32_t location = 0;
    d->vendorId(vid);
    d->productId(pid);
    if (vid != luma::protocol::kVendorId || pid != luma::protocol::kProductId) continue;
    d->locationId(location);
    if (exclusive) {
      std::printf("%08x open %08x\n", location, d->open());
      if (crash) crashed.push_back(d);
      continue;
    }
    uint8_t buf[2] = {};
    uint16_t len = sizeof buf;
    luma::IOReturn r = d->controlRequest(0xC0, 0, 0, 0xC001, buf, len);
    if (r == luma::kIOReturnSuccess)
      std::printf("%08x %04x\n", location, buf[0] | buf[1] << 8);
    else
      std::printf("%08x error %08x\n", location, r);
  }
  if (crash) {
    std::fflush(stdout);
    _exit(0);
  }
  return 0;
}
