// One line per message to the journal (or syslog when there is no journal)
// and, for someone watching a terminal, to stderr with date and program.
#include "platform/log.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <syslog.h>
#include <systemd/sd-journal.h>
#include <unistd.h>

#include "platform/file_io.h"

namespace luma::platform {

namespace {

// Whether this socket exists decides between the journal and syslog.
constexpr const char *kJournalSocket = "/run/systemd/journal/socket";

std::mutex sinkMutex;
// Held by shared_ptr so that a caller can run its copy outside the mutex while another thread
// replaces the sink.
std::shared_ptr<const LogSink> currentSink;

std::shared_ptr<const LogSink> sink() {
  std::lock_guard<std::mutex> guard(sinkMutex);
  return currentSink;
}

bool journalAvailable() {
  struct stat info {};
  return stat(kJournalSocket, &info) == 0 && S_ISSOCK(info.st_mode);
}

void writeToSystemLog(const std::string &message) {
  if (journalAvailable()) {
    // The identifier is program_invocation_short_name, which setLogIdentifier() can change.
    sd_journal_send("MESSAGE=%s", message.c_str(), "PRIORITY=%d", LOG_NOTICE,
                    "SYSLOG_IDENTIFIER=%s", program_invocation_short_name, nullptr);
  } else {
    syslog(LOG_NOTICE, "%s", message.c_str());
  }
}

// "2026-01-31 12:00:00.123 program[pid] message", as a console shows it.
void writeToTerminal(const std::string &message) {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  char prefix[96];
  const int length = snprintf(prefix, sizeof prefix, "%s.%03ld %s[%d] ", stamp,
                              static_cast<long>(now.tv_usec / 1000), program_invocation_short_name,
                              static_cast<int>(getpid()));
  // A negative snprintf result leaves the prefix empty instead of failing the line.
  std::string line(prefix, length > 0 ? static_cast<size_t>(length) : 0);
  line += message;
  line += '\n';
  writeAll(STDERR_FILENO, line.data(), line.size());
}

std::atomic<TerminalCopies> terminalCopies{TerminalCopies::WhenTerminal};

bool copyToTerminal() {
  switch (terminalCopies.load()) {
    case TerminalCopies::Always:
      return true;
    case TerminalCopies::Never:
      return false;
    case TerminalCopies::WhenTerminal:
      break;
  }
  // WhenTerminal copies lines only when stderr is a terminal.
  return isatty(STDERR_FILENO) != 0;
}

void logLineHere(const std::string &message) {
  // An installed sink takes the message instead of both the system log and the terminal.
  if (const std::shared_ptr<const LogSink> capture = sink()) {
    (*capture)(message);
    return;
  }
  writeToSystemLog(message);
  if (copyToTerminal()) writeToTerminal(message);
}

}  // namespace

}  // namespace luma::platform

// Exported with default visibility so that every copy of this code loaded in the process can find
// the program's copy by name.
extern "C" __attribute__((visibility("default"))) void luma_platform_log_line(const char *message) {
  luma::platform::logLineHere(message);
}

namespace luma::platform {

void setTerminalCopies(TerminalCopies copies) {
  terminalCopies = copies;
}

void logLine(const std::string &message) {
  using LineFunction = void (*)(const char *);
  // The program's copy when it exports one, else null or this copy.
  static const auto program =
      reinterpret_cast<LineFunction>(dlsym(RTLD_DEFAULT, "luma_platform_log_line"));
  // When the lookup finds this copy itself, it logs directly and does not call itself through the
  // pointer.
  if (program != nullptr && program != &luma_platform_log_line) {
    program(message.c_str());
    return;
  }
  logLineHere(message);
}

void logf(const char *format, ...) {
  va_list args;
  va_start(args, format);
  va_list sizing;
  // vsnprintf consumes a va_list, so a copy measures the length and the original formats. An empty
  // or failed format still logs an empty line.
  va_copy(sizing, args);
  const int length = vsnprintf(nullptr, 0, format, sizing);
  va_end(sizing);
  std::string message;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    vsnprintf(buffer.data(), buffer.size(), format, args);
    message.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  logLine(message);
}

void setLogSink(LogSink newSink) {
  exchangeLogSink(std::move(newSink));
}

LogSink exchangeLogSink(LogSink newSink) {
  std::shared_ptr<const LogSink> replacement;
  // An empty function is stored as null, so logging falls back to the system log.
  if (newSink) replacement = std::make_shared<const LogSink>(std::move(newSink));
  std::lock_guard<std::mutex> guard(sinkMutex);
  std::swap(currentSink, replacement);
  // Returns the previous sink, or an empty LogSink when none was set.
  return replacement ? *replacement : LogSink();
}

void setLogIdentifier(const char *identifier) {
  // Only the pointer is stored, so identifier must stay valid for as long as anything logs.
  program_invocation_short_name = const_cast<char *>(identifier);
}

}  // namespace luma::platform
