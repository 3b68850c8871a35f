// The window controller's surroundings on the desktop: the controller
// table with its USB hot-plug watch, the window on the screen, the package
// notifications, the image transfer tool and the end of the application.
// Every descriptor is watched on JUCE's event loop, so everything runs on
// the message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "Setup/window/window_host.h"
#include "platform/distributed_notifications.h"
#include "platform/usb.h"

namespace luma::setup {

class DeviceTablePresence : public ControllerPresence {
 public:
  ~DeviceTablePresence() override;
  void startHotplug(uint16_t productId) override;
  int32_t checkUSBAudio() override;
  int32_t latestCount() const override;
  VLTDeviceInterfaceRef handle(uint32_t index) const override;
  void releaseUSBAudio() override;
  std::string serialNumber(uint32_t index) const override;

 private:
  std::unique_ptr<platform::UsbHotplugMonitor> hotplug_;
};

class DesktopWindowHost : public WindowHost {
 public:
  DesktopWindowHost(juce::Component &window, std::string deviceName);
  ~DesktopWindowHost() override;

  WindowOrigin centredOrigin() const override;
  void moveWindow(WindowOrigin origin) override;
  WindowOrigin windowOrigin() const override;
  void observeNotification(const std::string &name, std::function<void()> handler) override;
  void openImageTool() override;
  void terminate() override;

 private:
  juce::Component &window_;
  std::string deviceName_;
  std::unique_ptr<platform::NotificationObserver> observer_;
  int observedFd_ = -1;
};

}  // namespace luma::setup
