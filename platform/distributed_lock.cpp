// The distributed lock as a lock file: created exclusively, dated by its
// modification time, broken by removing it.
#include "platform/distributed_lock.h"

#include <atomic>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"

namespace luma::platform {

namespace {

constexpr off_t kMaxTokenSize = 256;

// "<pid> <nonce>": the pid helps whoever looks at a stale lock; the nonce
// tells this holder's file from a later one that may reuse its inode.
std::string makeToken() {
  static std::atomic<uint64_t> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::to_string(getpid()) + " " + std::to_string(now.count()) + "-" +
         std::to_string(counter.fetch_add(1)) + "\n";
}

}  // namespace

std::unique_ptr<DistributedLock> DistributedLock::create(const std::string &path) {
  if (path.empty() || !isFolder(parentFolder(path))) return nullptr;
  return std::unique_ptr<DistributedLock>(new DistributedLock(path));
}

bool DistributedLock::tryLock() {
  const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string token = makeToken();
  const bool written = writeAll(fd, token.data(), token.size());
  close(fd);
  held_ = true;
  // A lock file whose content did not get written is still this holder's
  // lock; unlock() then removes it only if it stayed empty.
  token_ = written ? std::move(token) : std::string();
  return true;
}

void DistributedLock::unlock() {
  if (!held_) return;
  held_ = false;
  const std::optional<std::string> content = readWholeFile(path_, kMaxTokenSize);
  if (content && *content == token_) unlink(path_.c_str());
}

void DistributedLock::breakLock() {
  unlink(path_.c_str());
  held_ = false;
}

std::optional<std::chrono::system_clock::time_point> DistributedLock::lockDate() const {
  struct stat info {};
  if (lstat(path_.c_str(), &info) != 0) return std::nullopt;
  const auto sinceEpoch =
      std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

// Leaves the file alone: the owner decides when a lock ends.
DistributedLock::~DistributedLock() = default;

}  // namespace luma::platform
