// A HidHandler that writes down what the connection tells it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/image_hid/HidHandler.h"
#include "common/image_hid/HidUtil.h"

namespace luma::test {

class RecordingHandler : public imagetool::HidHandler {
 public:
  void deviceRemoved() override { events.push_back("removed"); }
  void deviceAdded() override { events.push_back("added"); }
  // Copies inputLength bytes from the process-wide HidUtil's input buffer. It reads through
  // instance(), so a connection must be open when a report is delivered.
  void inputReportReceived() override {
    const imagetool::HidUtil *hid = imagetool::HidUtil::instance();
    reports.emplace_back(hid->inputBuffer(), hid->inputBuffer() + hid->inputLength());
  }

  // Number of recorded events equal to the given name, such as "added".
  long count(const std::string &event) const {
    return std::count(events.begin(), events.end(), event);
  }

  std::vector<std::string> events;
  std::vector<std::vector<uint8_t>> reports;
};

}  // namespace luma::test
