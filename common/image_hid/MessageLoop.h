// A message thread for a program without a toolkit (the command line, and
// the tests): the calling thread runs posted work and descriptor callbacks
// while it waits for a condition.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "common/image_hid/HidUtil.h"

namespace luma::imagetool {

class MessageLoop {
 public:
  HidMessageThread thread();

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

}  // namespace luma::imagetool
