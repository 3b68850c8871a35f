// Time for program logic that waits or counts: the real clock in programs,
// a controllable one in tests.
#pragma once

#include <chrono>

namespace luma::platform {

class Clock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
  // Blocks the caller for `duration`.
  virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

// The machine's monotonic clock.
Clock &systemClock();

}  // namespace luma::platform
