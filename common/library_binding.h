// Binding of the settings library by name: the framework bundle under the
// package root is loaded and each function looked up by its exported name.
// A missing bundle or function leaves the pointer null; the callers check
// before every call. What was missing is logged once, after binding.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/bundle.h"

namespace luma::common {

// Installed location of the settings library's framework bundle.
inline constexpr const char *kFrameworkPath = "/Library/Frameworks/LUMA-K90Setup.framework";

class LibraryBinding {
 public:
  // Loads the framework bundle at `frameworkPath` (an absolute path of the
  // installed layout, placed under the package root).
  explicit LibraryBinding(const std::string &frameworkPath = kFrameworkPath);

  bool loaded() const { return library_ != nullptr; }

  // Sets `slot` to the function exported as `name`, or null.
  template <typename Function>
  void bind(const char *name, Function *&slot) {
    slot = reinterpret_cast<Function *>(lookup(name));
  }

  // One log line naming the missing bundle or functions; nothing when all
  // were found. Logs at most once.
  void logMissing(const std::string &program);

  const std::vector<std::string> &missing() const { return missing_; }

 private:
  void *lookup(const char *name);

  std::unique_ptr<platform::SharedLibrary> library_;
  std::string loadError_;
  std::vector<std::string> missing_;
  bool logged_ = false;
};

}  // namespace luma::common
