// System sleep and wake, from logind's PrepareForSleep signal on the
// system bus. Without logind (or a system bus) there are no power events.
#pragma once

#include <functional>
#include <memory>

namespace luma::platform {

class PowerEvents {
 public:
  enum class Event { WillSleep, HasPoweredOn };
  using Callback = std::function<void(Event)>;
  virtual ~PowerEvents() = default;
  // Readable when bus traffic waits; the owner then calls dispatch().
  virtual int fd() const = 0;
  virtual void dispatch() = 0;
};

// Null when power events cannot be had on this system.
std::unique_ptr<PowerEvents> makePowerEvents(PowerEvents::Callback callback);

// The signal's listener on whatever system bus is reachable, whether or not
// logind runs; null without a bus.
std::unique_ptr<PowerEvents> listenForPrepareForSleep(PowerEvents::Callback callback);

}  // namespace luma::platform
