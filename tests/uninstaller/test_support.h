// Surroundings of the uninstaller tests: temporary folders, environment
// variables set for one test, a private system bus with the recording
// logind stand-in, and reading a folder tree back.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <sys/types.h>

namespace luma::uninstaller::testing {

// A fresh folder under TMPDIR, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

// Sets (or, with nullptr, unsets) a variable until the end of the scope.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char *name, const char *value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment &) = delete;
  ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

 private:
  std::string name_;
  bool hadValue_ = false;
  std::string oldValue_;
};

// dbus-daemon with a system-bus configuration of its own, listening in
// `folder`; with `withLogind`, the recording logind stand-in on it. Both are
// stopped by the destructor.
class PrivateSystemBus {
 public:
  enum class Logind { kNone, kAnswering, kDenying };
  PrivateSystemBus(const std::string &folder, Logind logind);
  ~PrivateSystemBus();
  PrivateSystemBus(const PrivateSystemBus &) = delete;
  PrivateSystemBus &operator=(const PrivateSystemBus &) = delete;

  bool ready() const { return ready_; }
  const std::string &address() const { return address_; }
  // The lines the stand-in recorded, one per Reboot call.
  std::vector<std::string> rebootCalls() const;

 private:
  std::string address_;
  std::string record_;
  pid_t daemon_ = -1;
  pid_t logind_ = -1;
  bool ready_ = false;
};

// Keeps a file from being deleted until the end of the scope: immutable
// for root (who may delete anything else), its folder read-only for anyone
// else. locked() is false when the file system allows neither.
class UndeletableFile {
 public:
  explicit UndeletableFile(std::string path);
  ~UndeletableFile();
  UndeletableFile(const UndeletableFile &) = delete;
  UndeletableFile &operator=(const UndeletableFile &) = delete;
  bool locked() const { return how_ != How::kNot; }

 private:
  enum class How { kNot, kImmutable, kReadOnlyFolder };
  bool setImmutable(bool on) const;
  std::string path_;
  How how_ = How::kNot;
  unsigned folderMode_ = 0;
};

// Writes `text` to `path`, creating its folders; `mode` for the file.
void writeFile(const std::string &path, const std::string &text, unsigned mode = 0644);

// Every entry under `folder` (files, links and folders), as paths relative
// to it; folders end in "/".
std::set<std::string> treeOf(const std::string &folder);

}  // namespace luma::uninstaller::testing
