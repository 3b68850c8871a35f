// LUMA-K90 AutoLauncher: the agent in the user's session. On its first start
// it installs itself as a login item and exits 1; afterwards it watches the
// controller and the console user, starts the auto-setup tool, mirrors
// effect changes made on the controller into the settings file and sends
// usage reports.
#include "agent/event_loop.h"
#include "agent/login_item.h"
#include "agent/real_services.h"
#include "agent/usage/agent_usage_reporting.h"
#include "agent/usage/usage_settings.h"
#include "common/program_bundle.h"
#include "platform/log.h"
#include "platform/session_bus_name.h"
#include "protocol/usb_identity.h"

namespace {

constexpr const char *kProgramName = "LUMA-K90 AutoLauncher";
// The journal's name for the agent's lines: no spaces.
constexpr const char *kLogIdentifier = "luma-k90-autolauncher";
// Held on the session bus while the agent runs: one agent per session.
constexpr const char *kSessionBusName = "com.veltronic.LUMAK90.AutoLauncher";

}  // namespace

int main(int argc, char **argv) {
  using namespace luma;
  platform::setLogIdentifier(kLogIdentifier);
  const common::ProgramInfo info = common::readOwnInfo();
  const std::string settingsFile = common::settingsFilePath(info.deviceName);
  if (agent::isFirstStart(settingsFile)) {
    agent::installLoginItem(settingsFile, argc > 0 ? argv[0] : "");
    return 1;
  }
  const platform::SessionBusName instance(kSessionBusName);
  if (instance.result() == platform::SessionBusName::Result::OwnedByAnother) {
    platform::logLine(std::string(kProgramName) + ": already running in this session (" +
                      kSessionBusName + " is taken); this one ends");
    return 0;
  }

  agent::usage::UsageCollector usageCollector(
      agent::usage::transportSettingsFrom(common::ownBundleInfo()));
  agent::DeviceTableControllers controllers(
      static_cast<uint16_t>(info.productId),
      [&usageCollector](VLTDeviceInterfaceRef device) { usageCollector.onEnumeration(device); });
  std::unique_ptr<platform::ConsoleUserMonitor> consoleMonitor = platform::makeConsoleUserMonitor();
  agent::SessionConsoleUsers users(*consoleMonitor);
  agent::BundleLauncher launcher;
  agent::ProcessListSetupUtility setupUtility(common::setupUtilityBundlePath(info.deviceName));
  agent::usage::CollectorUsageReporting usage(usageCollector);

  common::LibraryBinding library;
  agent::EffectStatusSync effects(agent::bindEffectFunctions(library));
  library.logMissing(kProgramName);

  agent::Agent agent(
      {settingsFile, common::autoSetupBundlePath(info.deviceName)},
      {controllers, users, launcher, setupUtility, effects, usage, platform::systemClock()});

  // Controllers present now are not reported: the first console-user
  // check finds them.
  std::unique_ptr<platform::UsbHotplugMonitor> hotplug = platform::makeUsbHotplugMonitor(
      protocol::kVendorId, static_cast<uint16_t>(info.productId),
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
