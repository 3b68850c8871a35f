/*
 * Ties the collector and reporter together behind the agent's calls, checking the opt-out setting
 * again at the start of each call. tick() fills the controller record from what the last
 * enumeration read, resets the reporter's time-out round, and passes each new application start
 * straight to sendData. replay() hands the waiting slot to the reporter.
 */
#include "agent/usage/usage_collector.h"

#include "agent/usage/device_interface_usb.h"

namespace luma::agent::usage {

UsageCollector::UsageCollector(TransportSettings transport, UsageSources sources)
    : sources_(std::move(sources)),
      collector_(sources_.processes, sources_.clock),
      reporter_(std::move(transport), OfflineSlot(sources_.settingsFile), sources_.clock) {}

bool UsageCollector::reportsDisabled() const {
  return usageReportsDisabled(sources_.settingsFile);
}

void UsageCollector::start() {
  if (computerDescribed_ || reportsDisabled()) return;
  // Described once; a failed description is not tried again.
  computerDescribed_ = true;
  collector_.collectMacInfo(sources_.computer, sources_.commandReader);
}

void UsageCollector::onEnumeration(platform::UsbDevice &device) {
  if (reportsDisabled()) return;
  collector_.setUsbDeviceInfo(device);
}

void UsageCollector::onEnumeration(VLTDeviceInterfaceRef device) {
  if (device == nullptr) return;
  // The wrapper only borrows `device` and lives for this call alone.
  DeviceInterfaceUsb usb(device);
  onEnumeration(usb);
}

void UsageCollector::tick() {
  if (reportsDisabled()) return;
  start();
  collector_.collectDeviceInfo();
  reporter_.startRound();
  collector_.collectAppInfo([this](MacInfo &mac, UsbDeviceInfo &device, const AppInfo &app) {
    return reporter_.sendData(mac, device, app);
  });
}

void UsageCollector::replay() {
  if (reportsDisabled()) return;
  reporter_.sendSavedInfo(collector_.macInfo(), collector_.usbDeviceInfo(),
                          anyRunning(collector_.runningApplications()));
}

}  // namespace luma::agent::usage
