// Collects the lines the package logs while it lives, instead of sending
// them to the journal.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log.h"

namespace luma::test {

class CapturedLog {
 public:
  CapturedLog() {
    platform::setLogSink([this](const std::string &line) { lines.push_back(line); });
  }
  ~CapturedLog() { platform::setLogSink(nullptr); }
  CapturedLog(const CapturedLog &) = delete;
  CapturedLog &operator=(const CapturedLog &) = delete;

  int count(const std::string &line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

  std::vector<std::string> lines;
};

}  // namespace luma::test
