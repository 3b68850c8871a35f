// The settings lock between real processes: exclusive while held, retried
// in 0.1 s steps, a lock older than 3.0 s broken, no lock where no lock
// file can be made.
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "Framework/Class/call_frame.h"
#include "Framework/Class/settings_file.h"
#include "Framework/Class/settings_lock.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

using luma::framework::SettingsLock;
using luma::framework::settingsLockPath;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

class SettingsLockTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(home / "Library/Preferences"); }
  luma::test::TempFolder home;
  luma::test::ScopedEnv homeEnv{"HOME", home.path()};

  // A lock file that looks as if it was taken `age` ago by someone else.
  static void leaveLockFile(milliseconds age) {
    luma::test::writeFile(settingsLockPath(), "12345 crashed\n");
    const auto when = std::chrono::system_clock::now() - age;
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(when.time_since_epoch()).count();
    const timeval times[2] = {{us / 1000000, us % 1000000}, {us / 1000000, us % 1000000}};
    ASSERT_EQ(::utimes(settingsLockPath().c_str(), times), 0);
  }

  // Exit code of `attempt` run in a child process that is killed after
  // 2 s, so that a lock() that never returns fails instead of hanging.
  static int inChild(int (*attempt)()) {
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
      const itimerval limit{{0, 0}, {2, 0}};
      ::setitimer(ITIMER_REAL, &limit, nullptr);
      ::_exit(attempt());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  static milliseconds timeToLock(SettingsLock &lock) {
    const auto start = Clock::now();
    EXPECT_TRUE(lock.lock());
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
  }
};

TEST_F(SettingsLockTest, PathIsBesideTheSettingsFile) {
  auto lock = SettingsLock::lockWithProductID(20);
  EXPECT_EQ(lock->path(), home / "Library/Preferences/com.veltronic.LUMA-K90autosetup.plist.lock");
  EXPECT_FALSE(lock->isLocked());
  ASSERT_TRUE(lock->lock());
  EXPECT_TRUE(std::filesystem::exists(lock->path()));
  lock->unlock();
  EXPECT_FALSE(std::filesystem::exists(lock->path()));
}

TEST_F(SettingsLockTest, AnotherProcessWaitsUntilTheHolderUnlocks) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto lock = SettingsLock::lockWithProductID(20);
    const bool locked = lock->lock();
    const char byte = locked ? 'L' : 'x';
    (void)!::write(ready[1], &byte, 1);
    std::this_thread::sleep_for(milliseconds(400));
    lock->unlock();
    ::_exit(locked ? 0 : 1);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'L');
  const auto held = Clock::now();

  auto lock = SettingsLock::lockWithProductID(20);
  const milliseconds waited = timeToLock(*lock);
  const auto sinceHeld = std::chrono::duration_cast<milliseconds>(Clock::now() - held);
  EXPECT_GE(sinceHeld.count(), 380) << "taken only after the holder let go";
  EXPECT_LT(waited.count(), 400 + 600) << "noticed within a few retry steps";
  lock->unlock();

  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

// Read-modify-write of one key in library calls from two processes at
// once: with the lock around each call no increment is lost.
TEST_F(SettingsLockTest, LibraryCallsOfTwoProcessesDoNotInterleave) {
  constexpr int kRounds = 25;
  auto increment = [] {
    luma::framework::runCallFrame({.deviceStep = [] {
      const int64_t value = luma::framework::readSettings().getInteger("Counter").value_or(0);
      luma::framework::storeSettings({{"Counter", value + 1}});
      return uint32_t{VLT_RESULT_SUCCESS};
    }});
  };
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    for (int i = 0; i < kRounds; ++i) increment();
    ::_exit(0);
  }
  for (int i = 0; i < kRounds; ++i) increment();
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(luma::framework::readSettings().getInteger("Counter"), 2 * kRounds);
}

TEST_F(SettingsLockTest, StaleLockIsBrokenOnTheFirstFailedTry) {
  leaveLockFile(milliseconds(5000));
  SettingsLock lock(settingsLockPath());
  EXPECT_LT(timeToLock(lock).count(), 250);
  EXPECT_TRUE(lock.isLocked());
}

TEST_F(SettingsLockTest, LockDatedAheadOfTheClockIsBroken) {
  leaveLockFile(milliseconds(-60000));  // left before the clock was set back
  EXPECT_EQ(inChild([] {
              SettingsLock lock(settingsLockPath());
              return lock.lock() && lock.isLocked() ? 0 : 1;
            }),
            0);
}

TEST_F(SettingsLockTest, YoungLockIsWaitedForUntilItTurnsStale) {
  leaveLockFile(milliseconds(2600));
  SettingsLock lock(settingsLockPath());
  const milliseconds waited = timeToLock(lock);
  EXPECT_GE(waited.count(), 350) << "not broken before 3.0 s";
  EXPECT_LT(waited.count(), 1500) << "broken soon after 3.0 s, not waited for forever";
}

TEST_F(SettingsLockTest, MissingFolderMeansNoLockAndNoWait) {
  std::filesystem::remove_all(home / "Library");
  SettingsLock lock(settingsLockPath());
  const auto start = Clock::now();
  EXPECT_FALSE(lock.lock());
  EXPECT_LT(Clock::now() - start, milliseconds(50));
  EXPECT_FALSE(lock.isLocked());
}

// The folder exists but no lock file can be made in it (here: no file
// descriptor left): the call goes on unlocked instead of waiting forever.
TEST_F(SettingsLockTest, LockFileThatCannotBeCreatedMeansNoLock) {
  EXPECT_EQ(inChild([] {
              const rlimit few{64, 64};
              if (::setrlimit(RLIMIT_NOFILE, &few) != 0) return 2;
              while (::dup(0) >= 0) {
              }
              SettingsLock lock(settingsLockPath());
              return !lock.lock() && !lock.isLocked() ? 0 : 1;
            }),
            0);
  EXPECT_FALSE(std::filesystem::exists(settingsLockPath()));
}

TEST_F(SettingsLockTest, DestructionUnlocks) {
  {
    SettingsLock lock(settingsLockPath());
    ASSERT_TRUE(lock.lock());
  }
  EXPECT_FALSE(std::filesystem::exists(settingsLockPath()));
}

}  // namespace
