// The agent's surroundings on this system: the device table of the
// settings library's frame, the console user from logind, bundle launching,
// and the setup utility found among the running processes.
#pragma once

#include <functional>

#include "agent/agent_services.h"
#include "agent/setup_utility_probe.h"
#include "platform/console_session.h"

namespace luma::agent {

class DeviceTableControllers : public ControllerTable {
 public:
  // `found` is told about every controller each enumeration stores.
  DeviceTableControllers(uint16_t productId, std::function<void(VLTDeviceInterfaceRef)> found);
  int enumerate() override;
  int count() const override;
  VLTDeviceInterfaceRef entry(int index) const override;

 private:
  uint16_t productId_;
  std::function<void(VLTDeviceInterfaceRef)> found_;
};

class SessionConsoleUsers : public ConsoleUsers {
 public:
  explicit SessionConsoleUsers(platform::ConsoleUserMonitor &monitor) : monitor_(monitor) {}
  std::optional<std::string> currentUser() override { return monitor_.currentUser(); }

 private:
  platform::ConsoleUserMonitor &monitor_;
};

class BundleLauncher : public Launcher {
 public:
  void open(const std::string &bundlePath) override;
};

}  // namespace luma::agent
