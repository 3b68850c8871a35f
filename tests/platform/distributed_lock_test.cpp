// The lock file between real processes: exclusive, dated, breakable.
#include "platform/distributed_lock.h"

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace luma::platform {
namespace {

using luma::test::TempFolder;
using std::chrono::seconds;
using std::chrono::system_clock;

// A second process that takes the lock, tells the test, and on the test's
// word either unlocks or ends still holding it (as a crashed holder would).
class LockHolder {
 public:
  // Two pipes: the child reports 'y' or 'n' on one, then blocks reading the other until the parent
  // closes it. Because the constructor waits for that report, taken() is settled when it returns.
  LockHolder(const std::string &path, bool unlockOnRequest) {
    int toParent[2];
    int toChild[2];
    EXPECT_EQ(pipe(toParent), 0);
    EXPECT_EQ(pipe(toChild), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(toParent[0]);
      close(toChild[1]);
      auto lock = DistributedLock::create(path);
      // 'n' covers both a failed create and a lock already held elsewhere.
      const char taken = lock && lock->tryLock() ? 'y' : 'n';
      (void)!write(toParent[1], &taken, 1);
      char go = 0;
      (void)!read(toChild[0], &go, 1);
      // Without unlockOnRequest the child exits still holding the lock, so its file stays behind.
      if (unlockOnRequest && lock) lock->unlock();
      // _exit ends the forked copy without running the test framework's exit handlers a second
      // time.
      _exit(0);
    }
    close(toParent[1]);
    close(toChild[0]);
    toChild_ = toChild[1];
    char taken = 0;
    EXPECT_EQ(read(toParent[0], &taken, 1), 1);
    taken_ = taken == 'y';
    close(toParent[0]);
  }
  ~LockHolder() { finish(); }

  bool taken() const { return taken_; }
  // pid_ set to 0 makes a second call return at once, so an explicit finish followed by the
  // destructor reaps the child only once.
  void finish() {
    if (pid_ <= 0) return;
    close(toChild_);  // end of file is the word to go on
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  int toChild_ = -1;
  bool taken_ = false;
};

TEST(DistributedLock, NeedsAnExistingFolder) {
  TempFolder folder;
  // create refuses a path whose folder does not exist.
  EXPECT_EQ(DistributedLock::create(folder / "missing/settings.lock"), nullptr);
  EXPECT_NE(DistributedLock::create(folder / "settings.lock"), nullptr);
}

TEST(DistributedLock, ExclusiveBetweenProcessesUntilUnlocked) {
  TempFolder folder;
  const std::string path = folder / "settings.lock";
  auto lock = DistributedLock::create(path);
  ASSERT_NE(lock, nullptr);
  // With no lock file there is no date.
  EXPECT_EQ(lock->lockDate(), std::nullopt) << "nobody holds it yet";

  LockHolder other(path, /*unlockOnRequest=*/true);
  ASSERT_TRUE(other.taken());
  EXPECT_FALSE(lock->tryLock());
  const auto date = lock->lockDate();
  ASSERT_TRUE(date.has_value());
  // The date comes from the other process's fresh lock, so it lies within a few seconds of now.
  EXPECT_LT(system_clock::now() - *date, seconds(5));
  // This object never held the lock, so the file must survive the call.
  lock->unlock();  // not ours: must not remove the other's lock
  EXPECT_EQ(access(path.c_str(), F_OK), 0);

  other.finish();
  // The child's unlock ran before finish returned, because waitpid waited for it.
  EXPECT_EQ(access(path.c_str(), F_OK), -1) << "the holder removed it";
  EXPECT_TRUE(lock->tryLock());
  // tryLock is not reentrant: a second call on the holding object also fails.
  EXPECT_FALSE(lock->tryLock()) << "held already, also by this object";
  lock->unlock();
  EXPECT_EQ(lock->lockDate(), std::nullopt);
}

TEST(DistributedLock, StaleLockIsDatedAndCanBeBroken) {
  TempFolder folder;
  const std::string path = folder / "settings.lock";
  LockHolder crashed(path, /*unlockOnRequest=*/false);
  ASSERT_TRUE(crashed.taken());
  // The child has ended without unlocking, leaving a lock with no live holder.
  crashed.finish();

  // Date the left-over lock ten seconds back.
  const auto then = system_clock::now() - seconds(10);
  const timespec times[2] = {{system_clock::to_time_t(then), 0},
                             {system_clock::to_time_t(then), 0}};
  // Both file times are set to the same whole second, so the date is compared as time_t below.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);

  auto lock = DistributedLock::create(path);
  EXPECT_FALSE(lock->tryLock());
  const auto date = lock->lockDate();
  ASSERT_TRUE(date.has_value());
  EXPECT_EQ(system_clock::to_time_t(*date), system_clock::to_time_t(then));
  // breakLock removes a lock this object does not hold, after which tryLock succeeds and the date
  // is fresh again.
  lock->breakLock();
  EXPECT_TRUE(lock->tryLock());
  EXPECT_LT(system_clock::now() - *lock->lockDate(), seconds(5));
}

TEST(DistributedLock, UnlockAfterBeingBrokenLeavesTheNewHolder) {
  TempFolder folder;
  const std::string path = folder / "settings.lock";
  auto first = DistributedLock::create(path);
  auto second = DistributedLock::create(path);
  ASSERT_TRUE(first->tryLock());
  second->breakLock();
  ASSERT_TRUE(second->tryLock());
  // first was broken, so its unlock must not remove the file second now holds.
  first->unlock();
  EXPECT_EQ(access(path.c_str(), F_OK), 0) << "second still holds it";
  second->unlock();
  EXPECT_EQ(access(path.c_str(), F_OK), -1);
}

TEST(DistributedLock, DestroyingTheObjectKeepsTheLock) {
  TempFolder folder;
  const std::string path = folder / "settings.lock";
  // The returned object is destroyed at the end of this statement while it holds the lock.
  DistributedLock::create(path)->tryLock();
  EXPECT_EQ(access(path.c_str(), F_OK), 0);
}

}  // namespace
}  // namespace luma::platform
