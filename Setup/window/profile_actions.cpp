/*
 * Runs the package's command-line program for each profile action and turns its exit status and
 * JSON output into names or outcomes. Every call passes "--json profile" and its arguments to the
 * Runner. runJoined wraps the call in a shell that merges standard error into standard output, so
 * lastJsonLine can find a JSON line printed on either stream.
 */
#include "Setup/window/profile_actions.h"

#include <picojson.h>

#include <stdexcept>

#include "platform/paths.h"

namespace luma::setup {
namespace {

// The last line of the command's output as JSON; null when it is not.
picojson::value lastJsonLine(const std::string &output) {
  // Trailing newlines are stripped so the last non-empty line is the one parsed: "x\n{...}\n\n"
  // gives "{...}". A non-empty result from parse is an error, and then a null value is returned.
  std::string text = output;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const size_t start = text.rfind('\n');
  picojson::value value;
  try {
    if (!picojson::parse(value, text.substr(start == std::string::npos ? 0 : start + 1)).empty())
      return {};
  } catch (const std::overflow_error &) {
    return {};
  }
  return value;
}

}  // namespace

ProfileActions::ProfileActions(std::string command, Runner run)
    : command_(std::move(command)), run_(std::move(run)) {}

std::string ProfileActions::defaultCommand() {
  return platform::underPackageRoot("/bin/luma-k90");
}

std::optional<platform::ProcessOutput> ProfileActions::runJoined(
    const std::vector<std::string> &argv) {
  // The shell passes the first argument after the script as $0 and the rest as "$@"; exec replaces
  // the shell with the program, and 2>&1 joins its error output.
  std::vector<std::string> shell = {"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>&1"};
  shell.insert(shell.end(), argv.begin(), argv.end());
  return platform::runAndCapture(shell);
}

std::vector<std::string> ProfileActions::names() const {
  std::vector<std::string> names;
  const auto output = run_({command_, "--json", "profile", "list"});
  // A program that cannot start, a non-zero exit or a last line that is not an array all give an
  // empty list. Entries that are not strings are skipped.
  if (!output || output->exitStatus != 0) return names;
  const picojson::value list = lastJsonLine(output->standardOutput);
  if (!list.is<picojson::array>()) return names;
  for (const picojson::value &name : list.get<picojson::array>()) {
    if (name.is<std::string>()) names.push_back(name.get<std::string>());
  }
  return names;
}

ProfileOutcome ProfileActions::profile(const std::string &action, const std::string &name) const {
  const auto output = run_({command_, "--json", "profile", action, name});
  if (!output) return {false, command_ + " could not be started"};
  // Exit status 0 counts as success whatever the output says. Otherwise the error field of the
  // last line's object is the message, or, failing that, the exit status.
  if (output->exitStatus == 0) return {true, {}};
  const picojson::value error = lastJsonLine(output->standardOutput);
  if (error.is<picojson::object>() && error.get("error").is<std::string>())
    return {false, error.get("error").get<std::string>()};
  return {false,
          "luma-k90 profile " + action + " ended with " + std::to_string(output->exitStatus)};
}

ProfileOutcome ProfileActions::save(const std::string &name) const {
  return profile("save", name);
}

ProfileOutcome ProfileActions::use(const std::string &name) const {
  return profile("use", name);
}

ProfileOutcome ProfileActions::remove(const std::string &name) const {
  return profile("delete", name);
}

}  // namespace luma::setup
