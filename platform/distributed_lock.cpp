// The distributed lock as a lock file: created exclusively, dated by its
// modification time, broken by removing it.
#include "distributed_lock.h"

#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_io.h"

namespace luma::platform {

std::unique_ptr<DistributedLock> DistributedLock::create(
    const std::string &path) {
  if (path.empty() || !isFolder(parentFolder(path))) return nullptr;
  return std::unique_ptr<DistributedLock>(new DistributedLock(path));
}

bool DistributedLock::tryLock() {
  const int fd =
      open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // The holder's pid helps whoever looks at a stale lock; nobody relies on it.
  const std::string holder = std::to_string(getpid()) + "\n";
  writeAll(fd, holder.data(), holder.size());
  struct stat info {};
  fstat(fd, &info);
  close(fd);
  held_ = true;
  heldDevice_ = info.st_dev;
  heldInode_ = info.st_ino;
  return true;
}

void DistributedLock::unlock() {
  if (!held_) return;
  held_ = false;
  struct stat info {};
  if (lstat(path_.c_str(), &info) != 0) return;
  if (info.st_dev == heldDevice_ && info.st_ino == heldInode_) {
    unlink(path_.c_str());
  }
}

void DistributedLock::breakLock() {
  unlink(path_.c_str());
  held_ = false;
}

std::optional<std::chrono::system_clock::time_point>
DistributedLock::lockDate() const {
  struct stat info {};
  if (lstat(path_.c_str(), &info) != 0) return std::nullopt;
  const auto sinceEpoch = std::chrono::seconds(info.st_mtim.tv_sec) +
                          std::chrono::nanoseconds(info.st_mtim.tv_nsec);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          sinceEpoch));
}

// Leaves the file alone: the owner decides when a lock ends.
DistributedLock::~DistributedLock() = default;

}  // namespace luma::platform
