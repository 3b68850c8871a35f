/*
 * Runs the agent on one sd-event loop until SIGTERM or SIGINT. runEventLoop keeps a Loop on its
 * own stack and hands its address to every source as user data, so each handler reaches the agent,
 * the monitors and the tick log through it. Both timers are due at once, and each handler re-arms
 * its own one-shot timer after its work. The console-user check stops once a first console user is
 * found and hands over to an I/O source on the monitor's descriptor.
 */
#include "agent/event_loop.h"

#include <csignal>
#include <ctime>

#include <systemd/sd-event.h>

#include "agent/tick_log.h"
#include "platform/log.h"

namespace luma::agent {

namespace {

constexpr uint64_t kMicrosPerSecond = 1000000;
constexpr uint64_t kUserCheckInterval = 5 * kMicrosPerSecond;
constexpr uint64_t kTickInterval = 1 * kMicrosPerSecond;

// Shared by every handler; it lives on runEventLoop's stack for as long as sd_event_loop runs,
// which is why its address can serve as the sources' user data.
struct Loop {
  Agent &agent;
  LoopSources sources;
  sd_event *event = nullptr;
  TickLog tickLog;
};

// Arms `source` for its next due time after now, `interval` apart from the
// last one. Fire times missed while the loop was blocked are skipped, not
// caught up in a burst.
void rearm(sd_event_source *source, uint64_t interval) {
  uint64_t due = 0;
  uint64_t now = 0;  // after the handler's own work
  sd_event_source_get_time(source, &due);
  timespec clock{};
  // When the clock cannot be read, now stays 0 and the due time only moves on by one interval.
  if (clock_gettime(CLOCK_MONOTONIC, &clock) == 0) {
    now = static_cast<uint64_t>(clock.tv_sec) * kMicrosPerSecond +
          static_cast<uint64_t>(clock.tv_nsec) / 1000;
  }
  due += interval;
  // Example: due 10 s, interval 1 s, now 12.5 s: due becomes 11 s, which is not after now, so it
  // moves on by (1.5 / 1 rounded down + 1) = 2 intervals to 13 s.
  if (due <= now) due += ((now - due) / interval + 1) * interval;
  sd_event_source_set_time(source, due);
  // Timers made by sd_event_add_time are one-shot, so each firing must enable the source again.
  sd_event_source_set_enabled(source, SD_EVENT_ONESHOT);
}

int onHotplug(sd_event_source *, int, uint32_t, void *data) {
  static_cast<Loop *>(data)->sources.hotplug->dispatch();
  return 0;
}

int onPower(sd_event_source *, int, uint32_t, void *data) {
  static_cast<Loop *>(data)->sources.power->dispatch();
  return 0;
}

int onConsoleUsers(sd_event_source *, int, uint32_t, void *data) {
  Loop *loop = static_cast<Loop *>(data);
  loop->sources.consoleUsers.dispatch();
  loop->agent.consoleUserChanged();
  return 0;
}

int onUserCheck(sd_event_source *source, uint64_t, void *data) {
  Loop *loop = static_cast<Loop *>(data);
  // Until a console user is found, the check repeats every five seconds.
  if (!loop->agent.checkFirstConsoleUser()) {
    rearm(source, kUserCheckInterval);
    return 0;
  }
  // From now on changes of the console user arrive as events.
  sd_event_source_set_enabled(source, SD_EVENT_OFF);
  const int fd = loop->sources.consoleUsers.fd();
  // A negative descriptor leaves console-user changes without any events.
  if (fd >= 0) sd_event_add_io(loop->event, nullptr, fd, EPOLLIN, onConsoleUsers, loop);
  return 0;
}

int onTick(sd_event_source *source, uint64_t, void *data) {
  Loop *loop = static_cast<Loop *>(data);
  loop->tickLog.begin();
  loop->agent.tick();
  loop->tickLog.end();
  // Re-armed only after the tick's work, so a slow tick skips the fire times it overran.
  rearm(source, kTickInterval);
  return 0;
}

// Both timers fire first right away.
bool addTimer(Loop &loop, sd_event_time_handler_t handler) {
  uint64_t now = 0;
  sd_event_now(loop.event, CLOCK_MONOTONIC, &now);
  return sd_event_add_time(loop.event, nullptr, CLOCK_MONOTONIC, now, 0, handler, &loop) >= 0;
}

void addIo(Loop &loop, int fd, sd_event_io_handler_t handler) {
  if (fd >= 0) sd_event_add_io(loop.event, nullptr, fd, EPOLLIN, handler, &loop);
}

}  // namespace

int runEventLoop(Agent &agent, LoopSources sources) {
  Loop loop{agent, sources, nullptr, {}};
  if (sd_event_new(&loop.event) < 0) {
    platform::logLine("Cannot create the event loop");
    return 1;
  }
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  // sd_event_add_signal takes only blocked signals; with no handler given, sd-event ends the loop
  // when one arrives.
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  sd_event_add_signal(loop.event, nullptr, SIGTERM, nullptr, nullptr);
  sd_event_add_signal(loop.event, nullptr, SIGINT, nullptr, nullptr);

  if (sources.hotplug != nullptr) addIo(loop, sources.hotplug->fd(), onHotplug);
  // A failed timer is only logged; the loop still runs with whatever sources were added.
  if (!addTimer(loop, onUserCheck) || !addTimer(loop, onTick)) {
    platform::logLine("Cannot create the agent's timers");
  }
  if (sources.power != nullptr) addIo(loop, sources.power->fd(), onPower);

  const int status = sd_event_loop(loop.event);
  sd_event_unref(loop.event);
  // Only a negative status from sd_event_loop exits 1; any other exit code gives 0.
  return status < 0 ? 1 : 0;
}

}  // namespace luma::agent
