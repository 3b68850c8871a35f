// The actions of the Profiles menu as plain C++: the saved profiles, save
// the current settings under a name, switch to one, delete one. They go
// through the package's command line (luma-k90 profile ...), so a profile
// made here and one made in a shell are the same file, checked by the same
// rules.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/process.h"

namespace luma::setup {

struct ProfileOutcome {
  bool ok = false;
  std::string message;  // the command's one line when refused
};

class ProfileActions {
 public:
  using Runner =
      std::function<std::optional<platform::ProcessOutput>(const std::vector<std::string> &)>;

  // `command`: the luma-k90 program; `run` runs it (standard error joined
  // to standard output).
  explicit ProfileActions(std::string command = defaultCommand(), Runner run = runJoined);

  std::vector<std::string> names() const;
  ProfileOutcome save(const std::string &name) const;
  ProfileOutcome use(const std::string &name) const;
  ProfileOutcome remove(const std::string &name) const;

  // bin/luma-k90 under the package root.
  static std::string defaultCommand();
  static std::optional<platform::ProcessOutput> runJoined(const std::vector<std::string> &argv);

 private:
  std::string command_;
  Runner run_;
  ProfileOutcome profile(const std::string &action, const std::string &name) const;
};

}  // namespace luma::setup
