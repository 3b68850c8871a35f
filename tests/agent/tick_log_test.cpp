// The tick's log: an error repeated every tick is written once, changes are
// written, and the first quiet tick after held-back repeats says it cleared.
#include <gtest/gtest.h>

#include "agent/tick_log.h"
#include "tests/agent/agent_fakes.h"

namespace luma::agent {
namespace {

struct Case {
  const char *name;
  std::vector<std::vector<std::string>> ticks;  // lines each tick logs
  std::vector<std::string> written;
};

const Case kCases[] = {
    {"repeated every tick, then quiet",
     {{"E"}, {"E"}, {"E"}, {}, {}},
     {"E", "Cleared after 3 ticks in a row: E"}},
    {"changes are written", {{"E"}, {"E"}, {"F"}, {"F"}, {"E"}}, {"E", "F", "E"}},
    {"once, then quiet: nothing to clear", {{"E"}, {}, {"E"}, {}}, {"E", "E"}},
    {"several lines repeat as one", {{"E", "F"}, {"E", "F"}, {"E"}}, {"E", "F", "E"}},
};

TEST(TickLog, WritesARepeatedErrorOnceAndWhenItChangesOrClears) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    testing::CapturedLog log;
    TickLog tickLog;
    for (const auto &tick : c.ticks) {
      tickLog.begin();
      for (const std::string &line : tick) platform::logLine(line);
      tickLog.end();
    }
    EXPECT_EQ(log.lines, c.written);
  }
}

TEST(TickLog, LinesOutsideTheTickAreWrittenAsTheyCome) {
  testing::CapturedLog log;
  TickLog tickLog;
  tickLog.begin();
  platform::logLine("E");
  tickLog.end();
  platform::logLine("arrival");
  tickLog.begin();
  platform::logLine("E");
  tickLog.end();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"E", "arrival"}));
}

}  // namespace
}  // namespace luma::agent
