// The settings lock: serialises the library's calls between processes and
// threads with a lock file beside the settings file
// (com.veltronic.LUMA-K90autosetup.plist.lock). Taking it retries every
// 0.1 s and breaks a lock older than 3.0 s (or dated 3.0 s or more ahead of
// the clock); when the lock file cannot be created at all the caller
// carries on unlocked.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/distributed_lock.h"

namespace luma::framework {

class SettingsLock {
 public:
  static constexpr std::chrono::milliseconds kRetryInterval{100};
  static constexpr std::chrono::milliseconds kStaleAge{3000};

  // The lock of the model's settings file; the product identifier is not
  // used (one lock for the model).
  static std::unique_ptr<SettingsLock> lockWithProductID(uint32_t productId);

  explicit SettingsLock(std::string path);
  ~SettingsLock();  // unlocks first when still locked
  SettingsLock(const SettingsLock &) = delete;
  SettingsLock &operator=(const SettingsLock &) = delete;

  // Blocks until the lock is held. False when the lock file cannot be
  // created: its folder is missing, or creating it fails while nobody
  // holds the lock (the call then goes on without it).
  bool lock();
  void unlock();

  const std::string &path() const;
  void setPath(std::string path);
  bool isLocked() const;

 private:
  mutable std::mutex mutex_;
  std::unique_ptr<platform::DistributedLock> lockObj_;
  std::string path_;
};

// Holds the settings lock for one scope: step 3 of an exported call
// takes it, step 7 (every path out of the scope) releases it.
class SettingsLockGuard {
 public:
  SettingsLockGuard();
  ~SettingsLockGuard() = default;
  SettingsLockGuard(const SettingsLockGuard &) = delete;
  SettingsLockGuard &operator=(const SettingsLockGuard &) = delete;
  bool held() const { return held_; }

 private:
  std::unique_ptr<SettingsLock> lock_;
  bool held_;
};

}  // namespace luma::framework
