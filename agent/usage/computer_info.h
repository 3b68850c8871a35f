// The computer description of usage reports: each value comes from one
// command line whose first output line holds "<label><value>".
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "agent/usage/usage_types.h"

namespace luma::agent::usage {

struct ComputerQuery {
  std::string commandLine;
  std::string label;
};

struct ComputerQueries {
  ComputerQuery hardwareUUID;
  ComputerQuery systemVersion;
  ComputerQuery processor;
  ComputerQuery processorFallback;  // tried only when `processor` fails
  // Asked only when `hardwareUUID` fails; none when empty.
  std::function<std::optional<std::string>()> hardwareUUIDFallback = {};
};

// Linux sources: the DMI product UUID, else (the usual case for a user's
// process, which may not read it) the machine ID hashed with the agent's own
// key, never the raw machine ID; os-release's PRETTY_NAME; the processor's
// model name from /proc/cpuinfo (else the hardware or CPU model line that
// ARM machines give).
const ComputerQueries &linuxComputerQueries();

// Runs `commandLine` through the shell and answers its first line, or empty
// when it cannot start or ends before a complete line.
using FirstLineReader = std::function<std::optional<std::string>(const std::string &commandLine)>;
std::optional<std::string> readFirstLineOfCommand(const std::string &commandLine);

// The value after `query.label` in the command's first line, trimmed of
// white space at both ends; empty when there is no line or no label.
std::optional<std::string> queryValue(const ComputerQuery &query, const FirstLineReader &reader);

// Fills `info` and answers 0; answers -1 and leaves `info` untouched when the
// hardware UUID or the system version cannot be had. A processor that cannot
// be had is "Unknown_Processor".
int collectMacInfo(MacInfo &info, const ComputerQueries &queries,
                   const FirstLineReader &reader = readFirstLineOfCommand);

}  // namespace luma::agent::usage
