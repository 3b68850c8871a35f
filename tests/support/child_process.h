// A forked child process for tests that need a second program: the child
// runs a function, takes one-letter commands from the parent and reports
// lines back. The child ends when its function returns or at destruction.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <sys/types.h>

namespace luma::test {

class ChildProcess {
 public:
  using Body = std::function<void(ChildProcess &)>;
  explicit ChildProcess(const Body &body);
  ~ChildProcess();  // kills the child if it still runs, and reaps it
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;

  pid_t pid() const { return pid_; }

  // Parent side.
  void send(char command);
  // The next reported line; empty after `timeoutMs` without one.
  std::optional<std::string> nextLine(int timeoutMs = 5000);
  // Kills the child with `signal` and reaps it.
  void kill(int signal);
  // Waits for the child to end; its exit status (-1 when killed).
  int wait();

  // Child side.
  void report(const std::string &line);
  int commandFd() const { return commands_[0]; }
  // The next command, or 0 when the parent closed the pipe.
  char readCommand();

 private:
  pid_t pid_ = -1;
  int commands_[2] = {-1, -1};  // parent writes [1], child reads [0]
  int reports_[2] = {-1, -1};   // child writes [1], parent reads [0]
  std::string pending_;
};

}  // namespace luma::test
