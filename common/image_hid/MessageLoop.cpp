/*
 * Lets a thread without a toolkit act as the message thread: thread() hands out callbacks that
 * queue work and register descriptors under one mutex, and runUntil drains the queue, checks the
 * condition and polls the descriptors in turn. The loop must outlive every HidMessageThread it
 * returned, because those capture this.
 */
#include "common/image_hid/MessageLoop.h"

#include <poll.h>

#include <vector>

namespace luma::imagetool {

HidMessageThread MessageLoop::thread() {
  HidMessageThread t;
  t.post = [this](std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(std::move(work));
  };
  t.watchFd = [this](int fd, std::function<void()> onReadable) {
    std::lock_guard<std::mutex> lock(mutex_);
    fds_[fd] = std::move(onReadable);
  };
  t.unwatchFd = [this](int fd) {
    std::lock_guard<std::mutex> lock(mutex_);
    fds_.erase(fd);
  };
  return t;
}

size_t MessageLoop::watchedFds() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return fds_.size();
}

void MessageLoop::runPosted() {
  std::deque<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue is swapped out and run without the lock, so work may post more work, which then
    // runs on the next round.
    work.swap(posted_);
  }
  for (auto &w : work) w();
}

void MessageLoop::pollFds(int timeoutMs) {
  std::vector<pollfd> polled;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto &[fd, cb] : fds_) polled.push_back({fd, POLLIN, 0});
  }
  if (polled.empty() || poll(polled.data(), polled.size(), timeoutMs) <= 0) {
    // With no descriptor to watch, poll only sleeps for the time-out.
    if (polled.empty()) poll(nullptr, 0, timeoutMs);
    return;
  }
  for (const pollfd &p : polled) {
    if ((p.revents & POLLIN) == 0) continue;
    std::function<void()> callback;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Looked up again because an earlier callback in this round may have unwatched this
      // descriptor.
      auto it = fds_.find(p.fd);
      if (it != fds_.end()) callback = it->second;
    }
    if (callback) callback();
  }
}

bool MessageLoop::runUntil(const std::function<bool()> &done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    runPosted();
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pollFds(5);
  }
}

void MessageLoop::runFor(std::chrono::milliseconds duration) {
  runUntil([] { return false; }, duration);
}

}  // namespace luma::imagetool
