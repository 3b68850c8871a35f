#include "settings_lock.h"

#include <thread>

#include "LUMA-K90Setup.h"
#include "settings_file.h"

namespace luma::framework {

std::unique_ptr<SettingsLock> SettingsLock::lockWithProductID(uint32_t) {
  return std::make_unique<SettingsLock>(settingsLockPath());
}

SettingsLock::SettingsLock(std::string path) : path_(std::move(path)) {}

SettingsLock::~SettingsLock() {
  if (isLocked()) unlock();
}

bool SettingsLock::lock() {
  std::lock_guard<std::mutex> guard(mutex_);
  auto candidate = platform::DistributedLock::create(path_);
  if (!candidate) return false;
  while (!candidate->tryLock()) {
    const auto taken = candidate->lockDate();
    if (taken && std::chrono::system_clock::now() - *taken >= kStaleAge) {
      candidate->breakLock();
    }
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

const std::string &SettingsLock::path() const { return path_; }

void SettingsLock::setPath(std::string path) {
  std::lock_guard<std::mutex> guard(mutex_);
  path_ = std::move(path);
}

bool SettingsLock::isLocked() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return lockObj_ != nullptr;
}

SettingsLockGuard::SettingsLockGuard()
    : lock_(SettingsLock::lockWithProductID(VLT_PRODUCT_ID)),
      held_(lock_->lock()) {}

}  // namespace luma::framework
