/*
 * Holds the control requests logged by the emulated controllers and prints one as a one-line JSON
 * object. Each method takes mutex_ and the readers return copies, so tests can read while the bus
 * thread appends.
 */
#include "emulator/model/request_log.h"

#include <picojson.h>

namespace luma::emulator {

std::string toJson(const LoggedRequest &r) {
  picojson::object o;
  // picojson stores numbers as double, which holds every field here exactly.
  auto num = [](int v) { return picojson::value(static_cast<double>(v)); };
  o["controller"] = num(r.controller);
  o["bmRequestType"] = num(r.bmRequestType);
  o["bRequest"] = num(r.bRequest);
  o["wValue"] = num(r.wValue);
  o["wIndex"] = num(r.wIndex);
  o["wLength"] = num(r.wLength);
  o["transferred"] = num(r.transferred);
  // The ok flag is written as the text "ok" or "failed".
  o["result"] = picojson::value(r.ok ? "ok" : "failed");
  return picojson::value(o).serialize();
}

void RequestLog::add(const LoggedRequest &r) {
  std::lock_guard lock(mutex_);
  entries_.push_back(r);
}

std::vector<LoggedRequest> RequestLog::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

// Gives a filtered copy in the order the requests were added.
std::vector<LoggedRequest> RequestLog::entriesOf(int controller) const {
  std::lock_guard lock(mutex_);
  std::vector<LoggedRequest> out;
  for (const auto &e : entries_)
    if (e.controller == controller) out.push_back(e);
  return out;
}

void RequestLog::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace luma::emulator
