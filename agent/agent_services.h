// What the agent's logic asks of its surroundings. The programs pass the
// real implementations; tests pass fakes.
#pragma once

#include <optional>
#include <string>

#include "Framework/include/LUMA-K90Setup.h"

namespace luma::agent {

// The agent's device table: the controllers of the last enumeration.
class ControllerTable {
 public:
  virtual ~ControllerTable() = default;
  // Replaces the table by a fresh enumeration; the number of controllers.
  virtual int enumerate() = 0;
  virtual int count() const = 0;
  // Entry `index` (not opened), null when empty.
  virtual VLTDeviceInterfaceRef entry(int index) const = 0;
};

// The console user: empty when nobody (or only the login screen) is there.
class ConsoleUsers {
 public:
  virtual ~ConsoleUsers() = default;
  virtual std::optional<std::string> currentUser() = 0;
};

// Starts application bundles (the auto-setup tool).
class Launcher {
 public:
  virtual ~Launcher() = default;
  // Waits only until the program has started.
  virtual void open(const std::string &bundlePath) = 0;
};

class SetupUtilityProbe {
 public:
  virtual ~SetupUtilityProbe() = default;
  virtual bool running() = 0;
};

// Usage data collection and reports at their points of the one-second tick.
// The defaults do nothing, for tests and for a build without reports.
class UsageReporting {
 public:
  virtual ~UsageReporting() = default;
  // A controller arrived (true) or left (false).
  virtual void deviceConnected(bool connected) { (void)connected; }
  // Every 600 ticks: send a report that could not be sent before.
  virtual void sendSavedReport() {}
  // Every 10 ticks while connected: describe the controller and look for
  // DJ applications to report.
  virtual void collect() {}
};

}  // namespace luma::agent
