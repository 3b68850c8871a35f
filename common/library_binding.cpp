/*
 * Loads the settings library from its bundle and records the first load failure as text, then
 * records each exported name that lookup could not find, so that one log line can report either.
 */
#include "common/library_binding.h"

#include "platform/log.h"
#include "platform/paths.h"

namespace luma::common {

LibraryBinding::LibraryBinding(const std::string &frameworkPath) {
  const std::string path = platform::underPackageRoot(frameworkPath);
  const std::optional<platform::Bundle> bundle = platform::Bundle::open(path);
  if (!bundle) {
    loadError_ = path + " is not installed";
    return;
  }
  const std::optional<std::string> executable = bundle->executablePath();
  if (!executable) {
    loadError_ = path + " holds no library";
    return;
  }
  std::string error;
  library_ = platform::SharedLibrary::load(*executable, &error);
  if (library_ == nullptr) loadError_ = *executable + ": " + error;
}

void *LibraryBinding::lookup(const char *name) {
  void *function = library_ != nullptr ? library_->symbol(name) : nullptr;
  // Names are recorded only when the library loaded; otherwise logMissing reports the load error
  // instead of listing every function.
  if (function == nullptr && library_ != nullptr) missing_.push_back(name);
  return function;
}

void LibraryBinding::logMissing(const std::string &program) {
  if (logged_) return;
  // Set before any check, so a call with nothing to report still uses up the single log line.
  logged_ = true;
  if (library_ == nullptr) {
    platform::logLine(program + ": settings library not bound (" + loadError_ + ")");
    return;
  }
  if (missing_.empty()) return;
  std::string names;
  for (const std::string &name : missing_) names += (names.empty() ? "" : ", ") + name;
  platform::logLine(program + ": settings library lacks " + names);
}

}  // namespace luma::common
