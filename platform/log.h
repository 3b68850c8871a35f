// One log line per message, like NSLog: to the journal (or syslog), and to
// stderr when stderr is a terminal.
#pragma once

#include <functional>
#include <string>

namespace luma::platform {

void logLine(const std::string &message);
void logf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture lines here; while a sink is set nothing else is written.
using LogSink = std::function<void(const std::string &)>;
void setLogSink(LogSink sink);

}  // namespace luma::platform
