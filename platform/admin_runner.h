// Running a program with administrator rights: directly when this process
// already runs as root, otherwise through pkexec, which asks the user to
// authorise it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace luma::platform {

struct AdminRunResult {
  enum class Outcome {
    kExited,      // the program ended by itself; exitCode holds its code
    kNotStarted,  // the program (or pkexec) could not be started
    kDied,        // the program ended on a signal
    kRefused,     // the user dismissed or failed the authorisation
  };
  AdminRunResult() = default;
  AdminRunResult(Outcome outcome, int exitCode, std::string output = {})
      : outcome(outcome), exitCode(exitCode), output(std::move(output)) {}

  Outcome outcome = Outcome::kNotStarted;
  int exitCode = -1;
  std::string output;  // what the program wrote to its standard output
};

class AdminRunner {
 public:
  virtual ~AdminRunner() = default;
  // Runs argv (argv[0] an absolute path) and waits for it to end.
  virtual AdminRunResult run(const std::vector<std::string> &argv) = 0;
};

// pkexec found on PATH; its standard input and error are this process's,
// its standard output is read into the result.
class PkexecRunner : public AdminRunner {
 public:
  // `elevate`: go through pkexec; false runs the program as it is.
  explicit PkexecRunner(bool elevate) : elevate_(elevate) {}
  AdminRunResult run(const std::vector<std::string> &argv) override;

 private:
  bool elevate_;
};

// Whether this process runs with the administrator's user id.
bool runningAsAdministrator();

}  // namespace luma::platform
