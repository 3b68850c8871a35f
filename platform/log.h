// One log line per message, like NSLog: to the journal (or syslog), and to
// stderr when stderr is a terminal.
#pragma once

#include <functional>
#include <string>

namespace luma::platform {

void logLine(const std::string &message);
void logf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Where the copy of each line for someone watching goes besides the
// journal: to stderr when it is a terminal (the default), always, or never.
// A command line that draws on the terminal keeps its trace off it unless
// asked.
enum class TerminalCopies { WhenTerminal, Always, Never };
void setTerminalCopies(TerminalCopies copies);

// Tests capture lines here; while a sink is set nothing else is written.
using LogSink = std::function<void(const std::string &)>;
void setLogSink(LogSink sink);
// Sets `sink` and answers the one it replaces, to put back later.
LogSink exchangeLogSink(LogSink sink);

// Names this process's lines in the journal and syslog (and on a terminal)
// instead of the program file's name, e.g. one without spaces. Holds for
// the whole process; `identifier` must live as long (a literal).
void setLogIdentifier(const char *identifier);

// A library loaded by a program has a copy of this module of its own. A
// program linked with "--export-dynamic-symbol=luma_platform_log_line"
// receives the lines of such libraries in its own copy: its sink, its
// identifier.

}  // namespace luma::platform
