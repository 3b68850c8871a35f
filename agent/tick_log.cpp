/*
 * Collects one tick's log lines by swapping in its own log sink between begin() and end(). Each
 * begin() must be followed by end(), which restores the sink it replaced.
 */
#include "agent/tick_log.h"

namespace luma::agent {

void TickLog::begin() {
  {
    std::lock_guard lock(mutex_);
    collecting_.clear();
  }
  outer_ = platform::exchangeLogSink([this](const std::string &line) {
    std::lock_guard lock(mutex_);
    collecting_.push_back(line);
  });
}

void TickLog::end() {
  // Restored first, so the lines written below go to the real sink and not back into the
  // collection.
  platform::exchangeLogSink(std::move(outer_));
  std::vector<std::string> lines;
  {
    std::lock_guard lock(mutex_);
    lines.swap(collecting_);
  }
  if (!lines.empty() && lines == previous_) {
    ++heldBack_;
    return;
  }
  // Example: A, A, A and then a quiet tick write A once, then "Cleared after 3 ticks in a row: A";
  // a quiet tick after a single A writes nothing.
  if (lines.empty() && heldBack_ > 0) {
    for (const std::string &line : previous_)
      platform::logLine("Cleared after " + std::to_string(heldBack_ + 1) +
                        " ticks in a row: " + line);
  }
  for (const std::string &line : lines) platform::logLine(line);
  previous_ = std::move(lines);
  heldBack_ = 0;
}

}  // namespace luma::agent
