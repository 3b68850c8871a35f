// What every command shares: the output mode, the settings file, the
// settings library (bound on first use) and the one-line error report with
// the exit codes of the command line.
#pragma once

#include <memory>
#include <string>

#include "common/library_binding.h"
#include "tools/luma-k90/library.h"

namespace luma::cli {

// Exit codes: done, refused by the controller or the library, bad usage.
inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

class Context {
 public:
  bool json = false;
  bool verbose = false;  // trace lines of the picture connection on the terminal

  // The bound library; null (after reporting why on standard error) when
  // it cannot be used.
  const Library *library();
  // The binding behind it, for passes that bind functions of their own.
  common::LibraryBinding *binding() { return binding_.get(); }
  const std::string &settingsFile() const { return settingsFile_; }

 private:
  std::unique_ptr<common::LibraryBinding> binding_;
  Library library_;
  bool bound_ = false;
  bool usable_ = false;
  std::string settingsFile_ = defaultSettingsFile();
  static std::string defaultSettingsFile();
};

// Writes "luma-k90: <message>" on standard error and answers `exitCode`;
// after setJsonErrors(true), {"error": "<message>", "code": <exitCode>}.
int fail(int exitCode, const std::string &message);
void setJsonErrors(bool json);
// A warning line on standard error ({"warning": ...} with JSON errors);
// the command goes on.
void warn(const std::string &message);

}  // namespace luma::cli
