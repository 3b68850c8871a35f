// What the window controller needs of the system around it: the
// controllers on the bus, the window on the screen, the notification it
// observes, the image transfer tool and the end of the program. The
// application implements these on the platform layer; tests record them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Framework/include/LUMA-K90Setup.h"
#include "Setup/window/window_settings.h"

namespace luma::setup {

// The application-side controller table with its hot-plug watch.
class ControllerPresence {
 public:
  virtual ~ControllerPresence() = default;
  // Starts following arrivals and removals of controllers with this USB
  // product ID; each one refills the table.
  virtual void startHotplug(uint16_t productId) = 0;
  // Refills the table and answers the count (stored as the latest count).
  virtual int32_t checkUSBAudio() = 0;
  // The count found by the latest check, from hot-plug or checkUSBAudio.
  virtual int32_t latestCount() const = 0;
  // The table entry of slot `index`; null when empty or above 127.
  virtual VLTDeviceInterfaceRef handle(uint32_t index) const = 0;
  virtual void releaseUSBAudio() = 0;
  // The serial number the controller of slot `index` reports; empty when
  // it has none or does not answer.
  virtual std::string serialNumber(uint32_t index) const = 0;
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // Screen and window sizes, the window's origin.
  virtual WindowOrigin centredOrigin() const = 0;
  virtual void moveWindow(WindowOrigin origin) = 0;
  virtual WindowOrigin windowOrigin() const = 0;
  // Calls `handler` whenever the notification `name` arrives.
  virtual void observeNotification(const std::string &name, std::function<void()> handler) = 0;
  // Starts the installed image transfer tool; failures are ignored.
  virtual void openImageTool() = 0;
  // Ends the application.
  virtual void terminate() = 0;
};

}  // namespace luma::setup
