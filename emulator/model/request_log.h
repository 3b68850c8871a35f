// Every control request the emulated controllers received, as on the wire.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace luma::emulator {

struct LoggedRequest {
  int controller = 0;  // number given by the test bed when plugged
  uint8_t bmRequestType = 0;
  uint8_t bRequest = 0;
  uint16_t wValue = 0;
  uint16_t wIndex = 0;
  uint16_t wLength = 0;      // as asked
  uint16_t transferred = 0;  // data bytes that went over the bus
  bool ok = false;           // false: the request was stalled

  bool operator==(const LoggedRequest &) const = default;
};

// One JSON object on one line, e.g.
// {"controller":1,"bmRequestType":192,"bRequest":0,"wValue":0,
//  "wIndex":49153,"wLength":2,"transferred":2,"result":"ok"}
std::string toJson(const LoggedRequest &r);

// Thread-safe: the bus side appends from its own thread.
class RequestLog {
 public:
  void add(const LoggedRequest &r);
  std::vector<LoggedRequest> entries() const;
  std::vector<LoggedRequest> entriesOf(int controller) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LoggedRequest> entries_;
};

}  // namespace luma::emulator
