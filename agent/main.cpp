// LUMA-K90 AutoLauncher: the agent in the user's session. On its first start
// it installs itself as a login item and exits 1; afterwards it watches the
// controller and the console user, starts the auto-setup tool, mirrors
// effect changes made on the controller into the settings file and sends
// usage reports.
#include "agent_usage_reporting.h"
#include "device_identity.h"
#include "event_loop.h"
#include "log.h"
#include "login_item.h"
#include "program_bundle.h"
#include "real_services.h"
#include "usage_settings.h"

namespace {

constexpr const char *kProgramName = "LUMA-K90 AutoLauncher";

}  // namespace

int main(int argc, char **argv) {
  using namespace luma;
  const binding::ProgramInfo info = binding::readOwnInfo();
  const std::string settingsFile = binding::settingsFilePath(info.deviceName);
  if (agent::isFirstStart(settingsFile)) {
    agent::installLoginItem(settingsFile, argc > 0 ? argv[0] : "");
    return 1;
  }

  agent::usage::UsageCollector usageCollector(
      agent::usage::transportSettingsFrom(binding::ownBundleInfo()));
  agent::DeviceTableControllers controllers(
      static_cast<uint16_t>(info.productId),
      [&usageCollector](VLTDeviceInterfaceRef device) { usageCollector.onEnumeration(device); });
  std::unique_ptr<platform::ConsoleUserMonitor> consoleMonitor = platform::makeConsoleUserMonitor();
  agent::SessionConsoleUsers users(*consoleMonitor);
  agent::BundleLauncher launcher;
  agent::ProcessListSetupUtility setupUtility(binding::setupUtilityBundlePath(info.deviceName));
  agent::usage::CollectorUsageReporting usage(usageCollector);

  binding::LibraryBinding library;
  agent::EffectStatusSync effects(agent::bindEffectFunctions(library));
  library.logMissing(kProgramName);

  agent::Agent agent({settingsFile, binding::autoSetupBundlePath(info.deviceName)},
                     {controllers, users, launcher, setupUtility, effects, usage,
                      platform::systemClock()});

  // Controllers present now are not reported: the first console-user
  // check finds them.
  std::unique_ptr<platform::UsbHotplugMonitor> hotplug = platform::makeUsbHotplugMonitor(
      kVendorId, static_cast<uint16_t>(info.productId),
      [&agent](platform::UsbHotplugMonitor::Event event, const platform::UsbDeviceRef &) {
        if (event == platform::UsbHotplugMonitor::Event::Arrived) {
          agent.controllerArrived();
        } else {
          agent.controllerLeft();
        }
      });
  if (hotplug == nullptr) platform::logLine(std::string(kProgramName) + ": no hot-plug events");

  effects.initialize(info.deviceName.c_str());
  usageCollector.start();

  std::unique_ptr<platform::PowerEvents> power =
      platform::makePowerEvents([&agent](platform::PowerEvents::Event event) {
        if (event == platform::PowerEvents::Event::HasPoweredOn) agent.poweredOn();
      });
  return agent::runEventLoop(agent, {hotplug.get(), *consoleMonitor, power.get()});
}
