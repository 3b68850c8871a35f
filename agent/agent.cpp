#include "agent/agent.h"

#include "common/program_settings.h"
#include "platform/io_return.h"
#include "platform/log.h"
#include "protocol/vendor_requests.h"

namespace luma::agent {

namespace {

constexpr int kStartupToolAttempts = 5;
constexpr std::chrono::milliseconds kStartupToolPause{100};
constexpr unsigned kReplayEveryTicks = 600;
constexpr unsigned kCollectEveryTicks = 10;

// One attempt; empty when it failed (and was logged).
std::optional<bool> readStartupTool(VLTDeviceInterfaceRef device) {
  if (device == nullptr) {
    platform::logLine("StartupTool(): Error");
    return std::nullopt;
  }
  const VLTIOReturn opened = (*device)->USBDeviceOpen(device);
  if (opened != VLT_IO_SUCCESS) {
    platform::logLine(opened == VLT_IO_EXCLUSIVE_ACCESS ? "StartupTool(): kIOReturnExclusiveAccess"
                                                        : "StartupTool(): Error");
    return std::nullopt;
  }
  uint8_t answer[2] = {};
  // Vendor read of the start-up-tool status: 1 asks for the setup utility.
  VLTDevRequest request{protocol::kReadRequestType,
                        protocol::kStatusRead,
                        0,
                        protocol::kStartupTool,
                        sizeof answer,
                        answer,
                        0};
  const VLTIOReturn status = (*device)->DeviceRequest(device, &request);
  (*device)->USBDeviceClose(device);
  if (status != VLT_IO_SUCCESS) return std::nullopt;
  return answer[0] == 1;
}

// After a failed read: whether the controller answers "no device", i.e. it
// is gone. Its removal event may come late or, in a test bed that loses it,
// never; the answer of the device itself does not depend on it.
bool controllerGone(VLTDeviceInterfaceRef device) {
  if (device == nullptr) return false;
  const VLTIOReturn opened = (*device)->USBDeviceOpen(device);
  if (opened == VLT_IO_SUCCESS) (*device)->USBDeviceClose(device);
  return opened == kIOReturnNoDevice;
}

}  // namespace

bool Agent::askStartupTool() {
  s_.controllers.enumerate();
  if (s_.controllers.count() == 0) return false;
  for (int attempt = 0; attempt < kStartupToolAttempts; ++attempt) {
    if (std::optional<bool> answer = readStartupTool(s_.controllers.entry(0))) return *answer;
    s_.clock.sleepFor(kStartupToolPause);
  }
  return false;
}

void Agent::setLaunchFlag() {
  platform::PlistDict settings =
      common::readSettingsDictionary(paths_.settingsFile).value_or(platform::PlistDict());
  settings.setBool("launch", true);
  // The file keeps its owner-only mode: no other local user may set this
  // flag or rewrite the settings.
  common::writeSettings(paths_.settingsFile, settings);
}

void Agent::clearLaunchFlag() {
  std::optional<platform::PlistDict> settings = common::readSettingsDictionary(paths_.settingsFile);
  if (!settings) return;
  settings->remove("launch");
  common::writeSettings(paths_.settingsFile, *settings);
}

void Agent::launchAutoSetup() {
  s_.launcher.open(paths_.autoSetupBundle);
  deviceCheckDelay_ = kCountdownTicks;
}

void Agent::askAndLaunch() {
  if (askStartupTool()) {
    setLaunchFlag();
  } else {
    clearLaunchFlag();
  }
  launchAutoSetup();
}

void Agent::controllerArrived() {
  connect_ = true;
  if (!s_.users.currentUser()) return;
  // A "no" on arrival leaves the flag as it was.
  if (askStartupTool()) setLaunchFlag();
  launchAutoSetup();
  s_.usage.deviceConnected(true);
}

void Agent::controllerLeft() {
  connect_ = false;
  deviceCheckDelay_ = kPollingOff;
  s_.usage.deviceConnected(false);
}

bool Agent::checkFirstConsoleUser() {
  consoleUser_ = s_.users.currentUser();
  if (!consoleUser_) return false;
  if (!connect_) {
    const int found = s_.controllers.enumerate();
    platform::logf("=== connect=%d, nbDevice=%d ===", connect_ ? 1 : 0, found);
    if (found != 0) {
      connect_ = true;
      askAndLaunch();
    }
  }
  return true;
}

void Agent::consoleUserChanged() {
  std::optional<std::string> user = s_.users.currentUser();
  if (!user) {
    consoleUser_.reset();
    return;
  }
  if (consoleUser_ == user) return;
  consoleUser_ = std::move(user);
  askAndLaunch();
}

void Agent::poweredOn() {
  // Refreshes the device table after the wake; the answer is not used.
  askStartupTool();
}

void Agent::pollEffects() {
  VLTDeviceInterfaceRef device = s_.controllers.entry(0);
  const bool read = s_.effects.poll(pollCount_, device);
  ++pollCount_;
  if (read || s_.effects.lastResult() != VLT_RESULT_DEVICE_FAILED) return;
  if (!controllerGone(device)) return;
  platform::logLine("The controller is gone: polling stops");
  controllerLeft();
}

void Agent::tick() {
  if (connect_) {
    if (deviceCheckDelay_ > 0) {
      --deviceCheckDelay_;
    } else if (deviceCheckDelay_ == 0) {
      // While the setup utility runs it owns the controller's settings:
      // the whole tick stands still.
      if (s_.setupUtility.running()) return;
      pollEffects();
    }
  }
  if (replayTicks_ >= kReplayEveryTicks) {
    s_.usage.sendSavedReport();
    replayTicks_ = 0;
  }
  ++replayTicks_;
  if (collectTicks_ >= kCollectEveryTicks) {
    if (connect_) s_.usage.collect();
    collectTicks_ = 0;
  }
  ++collectTicks_;
}

}  // namespace luma::agent
