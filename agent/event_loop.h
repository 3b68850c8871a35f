// The agent's one loop (sd-event): hot-plug, console-user changes, power
// events, the 5-second first console-user check and the 1-second tick.
#pragma once

#include "agent/agent.h"
#include "platform/console_session.h"
#include "platform/power_events.h"
#include "platform/usb.h"

namespace luma::agent {

struct LoopSources {
  platform::UsbHotplugMonitor *hotplug = nullptr;  // null: no hot-plug events
  platform::ConsoleUserMonitor &consoleUsers;
  platform::PowerEvents *power = nullptr;  // null: no power events
};

// Runs until SIGTERM or SIGINT; the exit status.
int runEventLoop(Agent &agent, LoopSources sources);

}  // namespace luma::agent
