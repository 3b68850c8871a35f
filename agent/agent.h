// The agent's reactions to its event sources: the controller arriving and
// leaving, the console user appearing and changing, the machine waking, and
// the one-second tick. The event loop calls these; all run on one thread.
#pragma once

#include <string>

#include "agent/agent_services.h"
#include "agent/effect_sync.h"
#include "platform/clock.h"

namespace luma::agent {

struct AgentPaths {
  std::string settingsFile;
  std::string autoSetupBundle;
};

struct AgentServices {
  ControllerTable &controllers;
  ConsoleUsers &users;
  Launcher &launcher;
  SetupUtilityProbe &setupUtility;
  EffectStatusSync &effects;
  UsageReporting &usage;
  platform::Clock &clock;
};

class Agent {
 public:
  static constexpr int kPollingOff = -1;
  static constexpr int kCountdownTicks = 5;

  Agent(AgentPaths paths, AgentServices services) : paths_(std::move(paths)), s_(services) {}

  void controllerArrived();
  void controllerLeft();
  // The first console-user check; true once a user was seen (then it is
  // not called again and consoleUserChanged() takes over).
  bool checkFirstConsoleUser();
  void consoleUserChanged();
  void poweredOn();
  void tick();

  bool connected() const { return connect_; }
  int deviceCheckDelay() const { return deviceCheckDelay_; }

 private:
  bool askStartupTool();
  void setLaunchFlag();
  void clearLaunchFlag();
  void launchAutoSetup();
  void askAndLaunch();
  void pollEffects();

  AgentPaths paths_;
  AgentServices s_;
  bool connect_ = false;
  int deviceCheckDelay_ = kPollingOff;
  std::optional<std::string> consoleUser_;
  unsigned pollCount_ = 0;
  unsigned replayTicks_ = 0;
  unsigned collectTicks_ = 0;
};

}  // namespace luma::agent
