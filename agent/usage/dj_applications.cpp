#include "dj_applications.h"

#include <algorithm>

namespace luma::agent::usage {

const std::array<DjApplication, kDjApplicationCount> &djApplications() {
  static const std::array<DjApplication, kDjApplicationCount> table{{
      {"deckforge.app",
       {"deckforgeAgent.app", "QmxNetd.app", "QmxPeerCtlSvc.app"},
       "deckforge"},
      {"Serato DJ Pro.app", {}, "SDJP"},
      {"Serato DJ Lite.app", {}, "SDJL"},
      {"Traktor.app", {}, "Traktor"},
      {"djay Pro", {}, "djayPro"},
      {"VirtualDJ.app", {}, "VirtualDJ"},
      {"Ableton Live", {}, "AbletonLive"},
  }};
  return table;
}

namespace {

bool belongsTo(const std::string &process, const DjApplication &app) {
  if (process.find(app.contains) == std::string::npos) return false;
  return std::none_of(app.excluded.begin(), app.excluded.end(),
                      [&](const char *text) {
                        return process.find(text) != std::string::npos;
                      });
}

}  // namespace

void markRunningApplications(const std::vector<std::string> &processes,
                             AppExecStatus &status) {
  const auto &table = djApplications();
  for (const std::string &process : processes)
    for (size_t i = 0; i < kDjApplicationCount; ++i)
      if (belongsTo(process, table[i])) status[i] = true;
}

bool anyRunning(const AppExecStatus &status) {
  return std::any_of(status.begin(), status.end(), [](bool b) { return b; });
}

}  // namespace luma::agent::usage
