// Fake surroundings for the agent's logic: controllers with a start-up-tool
// answer, the console user, the launcher, the setup utility probe, usage
// reports and a clock that only counts the time it was asked to wait.
#pragma once

#include <string>
#include <vector>

#include "agent/agent.h"

#include "tests/support/captured_log.h"

namespace luma::agent::testing {

// A controller behind the library's device interface table.
struct FakeController {
  // First member: the device reference points here.
  const VLTDeviceInterface *table;
  VLTIOReturn openResult = VLT_IO_SUCCESS;
  VLTIOReturn requestResult = VLT_IO_SUCCESS;
  uint8_t startupToolAnswer = 0;
  int opens = 0;
  int closes = 0;
  int requests = 0;

  FakeController();
  VLTDeviceInterfaceRef ref() { return const_cast<VLTDeviceInterfaceRef>(&table); }
};

class FakeControllerTable : public ControllerTable {
 public:
  std::vector<FakeController *> plugged;
  int enumerations = 0;

  int enumerate() override;
  int count() const override { return static_cast<int>(entries_.size()); }
  VLTDeviceInterfaceRef entry(int index) const override;

 private:
  std::vector<FakeController *> entries_;
};

class FakeConsoleUsers : public ConsoleUsers {
 public:
  std::optional<std::string> user;
  std::optional<std::string> currentUser() override { return user; }
};

class FakeLauncher : public Launcher {
 public:
  std::vector<std::string> opened;
  void open(const std::string &bundlePath) override { opened.push_back(bundlePath); }
};

class FakeSetupUtility : public SetupUtilityProbe {
 public:
  bool isRunning = false;
  bool running() override { return isRunning; }
};

class FakeUsage : public UsageReporting {
 public:
  std::vector<bool> connections;
  int replays = 0;
  int collections = 0;
  void deviceConnected(bool connected) override { connections.push_back(connected); }
  void sendSavedReport() override { ++replays; }
  void collect() override { ++collections; }
};

class FakeClock : public platform::Clock {
 public:
  std::chrono::milliseconds slept{0};
  int sleeps = 0;
  TimePoint now() const override { return TimePoint(slept); }
  void sleepFor(std::chrono::milliseconds duration) override {
    slept += duration;
    ++sleeps;
  }
};

// The fake library's effect status: what its reads answer, through which
// device reference they came, and the setter calls it received, e.g.
// "slot(3,0,12,send=0)".
struct FakeEffectReads {
  std::vector<VLTDeviceInterfaceRef> devices;
  VLTResult result = VLT_RESULT_SUCCESS;
  // Per read, when set: the answer of the read through a device reference
  // (reads without one answer `result`).
  std::optional<VLTResult> resultWithDevice;
  EffectStatusRecord record{};
  std::vector<std::string> stores;
};
FakeEffectReads &fakeEffectReads();
EffectFunctions fakeEffectFunctions();

// Log lines while alive.
using luma::test::CapturedLog;

}  // namespace luma::agent::testing
