/*
 * Recognises DJ applications among running processes. Each process becomes one text made of its
 * executable path and its command line, and that text is matched by substring against every entry
 * of a fixed table, with exclusions. The table's order is the flag order of AppExecStatus, so
 * markRunningApplications and every reader of those flags depend on it.
 */
#include "agent/usage/dj_applications.h"

#include <algorithm>

namespace luma::agent::usage {

const std::array<DjApplication, kDjApplicationCount> &djApplications() {
  // A function-local static, built on the first call and shared afterwards. A process holding
  // "deckforge.app" together with one of the three helper names is not counted as deckforge.
  static const std::array<DjApplication, kDjApplicationCount> table{{
      {"deckforge.app", {"deckforgeAgent.app", "QmxNetd.app", "QmxPeerCtlSvc.app"}, "deckforge"},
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
  // Case-sensitive substring search. An excluded text anywhere in the description rules the
  // process out, even when the wanted text matched elsewhere.
  if (process.find(app.contains) == std::string::npos) return false;
  return std::none_of(app.excluded.begin(), app.excluded.end(),
                      [&](const char *text) { return process.find(text) != std::string::npos; });
}

// The executable path and the command line, one per line, so that a text
// is looked for in both and an exclusion in either rules the process out.
std::string describe(const platform::RunningProcess &process) {
  std::string text = platform::executableOf(process);
  text.push_back('\n');
  for (const std::string &word : process.commandLine) {
    text += word;
    text.push_back(' ');
  }
  return text;
}

}  // namespace

void markRunningApplications(const std::vector<platform::RunningProcess> &processes,
                             AppExecStatus &status) {
  const auto &table = djApplications();
  for (const auto &process : processes) {
    const std::string description = describe(process);
    // One process may set several flags, and flags already true stay true, so the caller must
    // start from a cleared status.
    for (size_t i = 0; i < kDjApplicationCount; ++i)
      if (belongsTo(description, table[i])) status[i] = true;
  }
}

bool anyRunning(const AppExecStatus &status) {
  return std::any_of(status.begin(), status.end(), [](bool b) { return b; });
}

}  // namespace luma::agent::usage
