// Whether the setup utility runs: a running process whose executable is the
// setup utility bundle's own (Contents/MacOS of the bundle). The auto-setup
// tool, which lives inside that bundle's Resources, does not count.
#pragma once

#include <string>

#include "agent/agent_services.h"

namespace luma::agent {

class ProcessListSetupUtility : public SetupUtilityProbe {
 public:
  explicit ProcessListSetupUtility(const std::string &bundlePath);
  bool running() override;

 private:
  std::string executableFolder_;
};

// Whether `executable` lies directly in `executableFolder`.
bool isExecutableOfFolder(const std::string &executable, const std::string &executableFolder);

}  // namespace luma::agent
