// The running processes of the computer, read from /proc.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace luma::agent::usage {

// One entry per process: its executable path, a newline, and its command
// line with the arguments separated by spaces. Processes that vanish or
// cannot be read while scanning give what could be read, or nothing.
std::vector<std::string> scanRunningProcesses();

using ProcessScanner = std::function<std::vector<std::string>()>;

}  // namespace luma::agent::usage
