// Listens for controller plug events through libusb, as the package's
// programs do, and prints one line per event ("ready", then "arrived" or
// "left"). Ends after `seconds` (default 30) or when killed.
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/usb.h"
#include "protocol/usb_identity.h"

int main(int argc, char **argv) {
  using luma::platform::UsbHotplugMonitor;
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  auto monitor = luma::platform::makeUsbHotplugMonitor(
      luma::protocol::kVendorId, luma::protocol::kProductId,
      [](UsbHotplugMonitor::Event event, const luma::platform::UsbDeviceRef &) {
        std::puts(event == UsbHotplugMonitor::Event::Arrived ? "arrived" : "left");
        std::fflush(stdout);
      });
  if (monitor == nullptr) return 1;
  std::puts("ready");
  std::fflush(stdout);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    pollfd wait{monitor->fd(), POLLIN, 0};
    if (poll(&wait, 1, 100) > 0) monitor->dispatch();
  }
  return 0;
}
