// Bundles: folders X.app / X.framework with Contents/Info.plist (or
// Resources/info.plist for frameworks), an executable and resources; and
// shared libraries whose functions are looked up by name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/plist.h"

namespace luma::platform {

class Bundle {
 public:
  // Empty when the folder does not exist.
  static std::optional<Bundle> open(const std::string &bundlePath);

  const std::string &path() const { return path_; }
  // Contents/Info.plist of an application bundle, or Resources/info.plist
  // of a framework; empty dictionary when absent. File names are matched
  // without regard to case when the exact name is missing.
  PlistDict info() const;
  std::optional<std::string> infoString(const std::string &key) const;
  std::optional<int64_t> infoInteger(const std::string &key) const;
  // Contents/MacOS/<CFBundleExecutable> (for a framework <CFBundleExecutable>
  // in the folder or under Versions/A); empty when not named or missing.
  std::optional<std::string> executablePath() const;
  // Contents/Resources (application) or Resources (framework).
  std::string resourcesPath() const;
  // A folder named *.framework: its info, executable and resources sit
  // in the folder itself or under Versions/A (or Versions/Current).
  bool isFramework() const;

 private:
  explicit Bundle(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// A loaded shared library. Missing libraries and names are reported, never
// fatal.
class SharedLibrary {
 public:
  // Null with `error` set when the file cannot be loaded.
  static std::unique_ptr<SharedLibrary> load(const std::string &path, std::string *error = nullptr);
  // Null when the library has no such exported name.
  void *symbol(const char *name) const;
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary &) = delete;
  SharedLibrary &operator=(const SharedLibrary &) = delete;

 private:
  explicit SharedLibrary(void *handle) : handle_(handle) {}
  void *handle_;
};

}  // namespace luma::platform
