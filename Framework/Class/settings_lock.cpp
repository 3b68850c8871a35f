#include "Framework/Class/settings_lock.h"

#include <thread>

#include "Framework/Class/settings_file.h"
#include "Framework/include/LUMA-K90Setup.h"

namespace luma::framework {

std::unique_ptr<SettingsLock> SettingsLock::lockWithProductID(uint32_t) {
  return std::make_unique<SettingsLock>(settingsLockPath());
}

SettingsLock::SettingsLock(std::string path) : path_(std::move(path)) {}

SettingsLock::~SettingsLock() {
  if (isLocked()) unlock();
}

namespace {

// Tries in a row that fail while no lock file exists before the lock counts
// as impossible to create (no write access, no file descriptor left). One
// such failure is only a holder that let go between the try and the look.
constexpr int kTriesWithoutHolder = 3;

// A lock date at least kStaleAge in the past is stale; so is one as far in
// the future, which no holder on this clock can have set (the clock was set
// back after the lock was left behind).
bool isStale(std::chrono::system_clock::time_point taken) {
  const auto age = std::chrono::system_clock::now() - taken;
  return age >= SettingsLock::kStaleAge || age <= -SettingsLock::kStaleAge;
}

}  // namespace

bool SettingsLock::lock() {
  std::lock_guard<std::mutex> guard(mutex_);
  auto candidate = platform::DistributedLock::create(path_);
  if (!candidate) return false;
  int triesWithoutHolder = 0;
  while (!candidate->tryLock()) {
    const auto taken = candidate->lockDate();
    if (!taken) {
      if (++triesWithoutHolder == kTriesWithoutHolder) return false;
      continue;  // free again: try at once
    }
    triesWithoutHolder = 0;
    if (isStale(*taken)) candidate->breakLock();
    std::this_thread::sleep_for(kRetryInterval);
  }
  lockObj_ = std::move(candidate);
  return true;
}

void SettingsLock::unlock() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (lockObj_) lockObj_->unlock();
  lockObj_.reset();
}

const std::string &SettingsLock::path() const {
  return path_;
}

void SettingsLock::setPath(std::string path) {
  std::lock_guard<std::mutex> guard(mutex_);
  path_ = std::move(path);
}

bool SettingsLock::isLocked() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return lockObj_ != nullptr;
}

SettingsLockGuard::SettingsLockGuard()
    : lock_(SettingsLock::lockWithProductID(VLT_PRODUCT_ID)), held_(lock_->lock()) {}

}  // namespace luma::framework
