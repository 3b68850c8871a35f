/*
 * Scans /proc for its numeric entries and reads, for each, the target of its exe link and its
 * NUL-separated cmdline file. Entries with neither are dropped, and the rest are returned in
 * directory order. executableOf then prefers the resolved link and falls back on an absolute first
 * command-line word.
 */
#include "platform/running_processes.h"

#include <cctype>
#include <fstream>
#include <iterator>

#include <dirent.h>
#include <unistd.h>

namespace luma::platform {

namespace {

std::string readLink(const std::string &path) {
  char buffer[4096];
  // readlink does not terminate the buffer, so the string is built from the returned length; an
  // error or an empty result gives an empty path.
  const ssize_t length = readlink(path.c_str(), buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  std::string target(buffer, static_cast<size_t>(length));
  // A replaced executable reads "<path> (deleted)"; keep the path.
  const std::string deleted = " (deleted)";
  // The size test is strict: "/usr/bin/foo (deleted)" becomes "/usr/bin/foo", while a target that
  // is only the suffix is left as it is.
  if (target.size() > deleted.size() &&
      target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0) {
    target.resize(target.size() - deleted.size());
  }
  return target;
}

std::vector<std::string> readCommandLine(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  size_t start = 0;
  // For "ls\0-l\0" this gives {"ls", "-l"}: the final NUL ends the loop without an empty word, but
  // "a\0\0b" keeps an empty middle word, and an unreadable file gives no words.
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    words.push_back(raw.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// An empty name is rejected, so only names made wholly of digits count as process entries.
bool isNumber(const char *name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
  }
  return true;
}

}  // namespace

std::vector<RunningProcess> runningProcesses() {
  std::vector<RunningProcess> processes;
  DIR *proc = opendir("/proc");
  if (proc == nullptr) return processes;
  while (const dirent *entry = readdir(proc)) {
    if (!isNumber(entry->d_name)) continue;
    const std::string base = std::string("/proc/") + entry->d_name;
    RunningProcess process;
    process.pid = static_cast<pid_t>(std::stol(entry->d_name));
    process.executable = readLink(base + "/exe");
    process.commandLine = readCommandLine(base + "/cmdline");
    // Kernel threads have neither.
    if (process.executable.empty() && process.commandLine.empty()) continue;
    processes.push_back(std::move(process));
  }
  closedir(proc);
  return processes;
}

std::string executableOf(const RunningProcess &process) {
  if (!process.executable.empty()) return process.executable;
  // A relative or bare first word gives an empty result.
  if (!process.commandLine.empty() && !process.commandLine.front().empty() &&
      process.commandLine.front()[0] == '/') {
    return process.commandLine.front();
  }
  return {};
}

}  // namespace luma::platform
