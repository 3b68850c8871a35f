// Advisory lock shared by processes: it exists while a file of its name
// exists. Taking it never waits; its date is the file's modification time;
// anyone may break it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace luma::platform {

class DistributedLock {
 public:
  // Null when the lock cannot be used at this path (its folder is missing).
  static std::unique_ptr<DistributedLock> create(const std::string &path);

  // Creates the lock file exclusively (O_CREAT|O_EXCL). True when this
  // object now holds the lock.
  bool tryLock();
  // Removes the lock file if this object holds it.
  void unlock();
  // Removes the lock file whoever holds it.
  void breakLock();
  // When the current holder took the lock; empty when nobody holds it.
  std::optional<std::chrono::system_clock::time_point> lockDate() const;

  const std::string &path() const { return path_; }
  ~DistributedLock();

 private:
  explicit DistributedLock(std::string path) : path_(std::move(path)) {}
  std::string path_;
  bool held_ = false;
  // Unique content of the file this object created, so that unlock()
  // never removes a lock that someone broke and took in the meantime.
  std::string token_;
};

}  // namespace luma::platform
