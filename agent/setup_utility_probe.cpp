/*
 * Decides whether the setup utility runs by comparing each running process's executable path with
 * the bundle's resolved Contents/MacOS folder, which is fixed once at construction.
 */
#include "agent/setup_utility_probe.h"

#include <climits>
#include <cstdlib>

#include "platform/running_processes.h"

namespace luma::agent {

namespace {

std::string resolved(const std::string &path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : path;
}

}  // namespace

ProcessListSetupUtility::ProcessListSetupUtility(const std::string &bundlePath)
    : executableFolder_(resolved(bundlePath) + "/Contents/MacOS") {}

bool isExecutableOfFolder(const std::string &executable, const std::string &executableFolder) {
  const size_t slash = executable.rfind('/');
  // Example: folder "/a/B" matches "/a/B/run", whose last slash sits at 4, the folder's length,
  // but neither "/a/B/Resources/tool" nor "/a/BC/run".
  return slash != std::string::npos && slash == executableFolder.size() &&
         executable.compare(0, slash, executableFolder) == 0;
}

bool ProcessListSetupUtility::running() {
  for (const platform::RunningProcess &process : platform::runningProcesses()) {
    if (isExecutableOfFolder(platform::executableOf(process), executableFolder_)) return true;
  }
  return false;
}

}  // namespace luma::agent
