/*
 * Forks a child that runs a test body, joined to the parent by two pipes: the parent writes
 * one-byte commands that the child reads, and the child writes newline-ended lines that the parent
 * polls for and splits. After the fork each side closes the pipe ends it does not use. The
 * destructor kills the child if it still runs and then reaps it.
 */
#include "tests/support/child_process.h"

#include <cerrno>
#include <csignal>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace luma::test {

ChildProcess::ChildProcess(const Body &body) {
  // When either pipe fails, pid_ stays -1, so kill and wait do nothing later.
  if (pipe(commands_) != 0 || pipe(reports_) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(commands_[1]);
    close(reports_[0]);
    body(*this);
    // _exit ends the child without running the parent's atexit handlers or the static destructors
    // copied by the fork.
    _exit(0);
  }
  close(commands_[0]);
  close(reports_[1]);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) kill(SIGKILL);
  close(commands_[1]);
  close(reports_[0]);
}

void ChildProcess::send(char command) {
  if (write(commands_[1], &command, 1) != 1) return;
}

std::optional<std::string> ChildProcess::nextLine(int timeoutMs) {
  for (;;) {
    // A whole line already buffered is returned before reading again; any bytes after its newline
    // stay in pending_ for the next call.
    const auto newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    pollfd p{reports_[0], POLLIN, 0};
    // A timeout or a poll error gives nullopt, and so does a read of 0 bytes, which is end of
    // file.
    if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
    char buffer[256];
    const ssize_t n = read(reports_[0], buffer, sizeof buffer);
    if (n <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

void ChildProcess::kill(int signal) {
  if (pid_ <= 0) return;
  ::kill(pid_, signal);
  wait();
}

int ChildProcess::wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  // The wait is retried when a signal interrupts it. pid_ is then reset, so a second wait returns
  // -1.
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::report(const std::string &line) {
  const std::string text = line + "\n";
  // The child exits with status 3 when it cannot write its report.
  if (write(reports_[1], text.data(), text.size()) < 0) _exit(3);
}

char ChildProcess::readCommand() {
  char command = 0;
  // Returns 0 both on end of file and on a read error.
  return read(commands_[0], &command, 1) == 1 ? command : 0;
}

}  // namespace luma::test
