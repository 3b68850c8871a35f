// A small stand-in for the application's message thread: the test thread
// runs posted work and fd callbacks while it waits for a condition.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "imagetool/hid/HidUtil.h"

namespace luma::test {

class MessageLoop {
 public:
  imagetool::HidMessageThread thread();

  // Runs the loop until `done` holds or `timeout` has passed; returns done().
  bool runUntil(const std::function<bool()> &done,
                std::chrono::milliseconds timeout = std::chrono::seconds(5));
  void runFor(std::chrono::milliseconds duration);

  size_t watchedFds() const;

 private:
  void runPosted();
  void pollFds(int timeoutMs);

  mutable std::mutex mutex_;
  std::deque<std::function<void()>> posted_;
  std::map<int, std::function<void()>> fds_;
};

}  // namespace luma::test
