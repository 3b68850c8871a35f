#include "real_services.h"

#include <climits>
#include <cstdlib>

#include "device_table.h"
#include "log.h"
#include "program_bundle.h"
#include "running_processes.h"

namespace luma::agent {

namespace {

std::string resolved(const std::string &path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : path;
}

}  // namespace

DeviceTableControllers::DeviceTableControllers(uint16_t productId,
                                               std::function<void(VLTDeviceInterfaceRef)> found)
    : productId_(productId), found_(std::move(found)) {}

int DeviceTableControllers::enumerate() {
  devicetable::Matching matching;
  matching.productId = productId_;
  matching.count = &devicetable::numOfDevices;
  matching.found = found_;
  return static_cast<int>(devicetable::CheckUSBAudio(matching));
}

int DeviceTableControllers::count() const { return devicetable::numOfDevices; }

VLTDeviceInterfaceRef DeviceTableControllers::entry(int index) const {
  return index >= 0 ? devicetable::GetUSBHandle(static_cast<uint32_t>(index)) : nullptr;
}

void BundleLauncher::open(const std::string &bundlePath) {
  std::string error;
  if (!binding::openApplicationBundle(bundlePath, &error)) platform::logLine(error);
}

ProcessListSetupUtility::ProcessListSetupUtility(std::string bundlePath)
    : executableFolder_(resolved(bundlePath) + "/Contents/MacOS") {}

bool isExecutableOfFolder(const std::string &executable, const std::string &executableFolder) {
  const size_t slash = executable.rfind('/');
  return slash != std::string::npos && executable.compare(0, slash, executableFolder) == 0 &&
         slash == executableFolder.size();
}

bool ProcessListSetupUtility::running() {
  for (const platform::RunningProcess &process : platform::runningProcesses()) {
    if (isExecutableOfFolder(platform::executableOf(process), executableFolder_)) return true;
  }
  return false;
}

}  // namespace luma::agent
