// The agent's usage reports in one object: what the agent calls, and when.
//
//   UsageCollector usage(transportSettingsFrom(bundleInfo));
//   usage.start();                  // once at start-up: the computer
//   usage.onEnumeration(device);    // for every matching controller of
//                                   // each enumeration (the last one wins):
//                                   // a platform::UsbDevice or the device
//                                   // table's VLTDeviceInterfaceRef
//   usage.onDisconnect();           // when the controller leaves
//   usage.tick();                   // every 10 ticks of the one-second
//                                   // timer while connected
//   usage.replay();                 // every 600 ticks of that timer
//
// Every call runs on the caller's thread. tick() and replay() may make HTTPS
// requests; each request gives up after TransportSettings' time-outs, and
// hosts under ".invalid" are never contacted. All calls do nothing while the
// user has turned usage reports off (usage_settings.h).
#pragma once

#include <string>

#include "Framework/include/LUMA-K90Setup.h"
#include "agent/usage/data_collector.h"
#include "agent/usage/usage_reporter.h"
#include "agent/usage/usage_settings.h"

namespace luma::agent::usage {

// Where the collector looks; tests replace these.
struct UsageSources {
  ProcessScanner processes = platform::runningProcesses;
  Clock clock = systemNow;
  ComputerQueries computer = linuxComputerQueries();
  FirstLineReader commandReader = readFirstLineOfCommand;
  std::string settingsFile = settingsFilePath();
};

class UsageCollector {
 public:
  explicit UsageCollector(TransportSettings transport, UsageSources sources = UsageSources());

  // Describes the computer once. When reports are off at start-up this is
  // done at the first tick() after they were turned on.
  void start();
  // Reads the controller's strings and release number from its descriptors.
  void onEnumeration(platform::UsbDevice &device);
  void onEnumeration(VLTDeviceInterfaceRef device);  // null is ignored
  // Applications are reported again during the next connection.
  void onDisconnect() { collector_.clearSeenApplications(); }
  // Refreshes the controller description and reports every DJ application
  // that started since the last tick of this connection.
  void tick();
  // Sends the report kept in the settings file, unless a DJ application
  // runs.
  void replay();

  bool reportsDisabled() const;

 private:
  UsageSources sources_;
  DataCollector collector_;
  UsageReporter reporter_;
  bool computerDescribed_ = false;
};

}  // namespace luma::agent::usage
