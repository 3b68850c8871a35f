/*
 * Binds the agent's controller table to the device table and its launcher to the bundle opener;
 * enumerate() refreshes the table that count() and entry() then read.
 */
#include "agent/real_services.h"

#include "common/device_table.h"
#include "common/program_bundle.h"
#include "platform/log.h"

namespace luma::agent {

DeviceTableControllers::DeviceTableControllers(uint16_t productId,
                                               std::function<void(VLTDeviceInterfaceRef)> found)
    : productId_(productId), found_(std::move(found)) {}

int DeviceTableControllers::enumerate() {
  devicetable::Matching matching;
  matching.productId = productId_;
  // The matching writes the number of stored devices into the table's global count, which count()
  // reads back.
  matching.count = &devicetable::numOfDevices;
  matching.found = found_;
  return static_cast<int>(devicetable::CheckUSBAudio(matching));
}

int DeviceTableControllers::count() const {
  return devicetable::numOfDevices;
}

VLTDeviceInterfaceRef DeviceTableControllers::entry(int index) const {
  // A negative index gives null without asking the table.
  return index >= 0 ? devicetable::GetUSBHandle(static_cast<uint32_t>(index)) : nullptr;
}

void BundleLauncher::open(const std::string &bundlePath) {
  std::string error;
  if (!common::openApplicationBundle(bundlePath, &error)) platform::logLine(error);
}

}  // namespace luma::agent
