// The log lines of the agent's one-second tick. An error that comes back
// every tick is written once: a tick that logs exactly what the tick
// before it logged writes nothing, a tick that logs something else writes
// its lines, and the first quiet tick after held-back repeats writes one
// line saying the error cleared.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace luma::agent {

class TickLog {
 public:
  // Lines logged from here to end() (by the settings library too, when the
  // program exports its log) are held back.
  void begin();
  // Writes what the tick logged, as said above.
  void end();

 private:
  std::mutex mutex_;
  std::vector<std::string> collecting_;
  std::vector<std::string> previous_;
  unsigned heldBack_ = 0;  // repeats of previous_ not written
  platform::LogSink outer_;
};

}  // namespace luma::agent
