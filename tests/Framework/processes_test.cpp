// Several real processes on one settings file: concurrent setters, a lock
// holder that dies, and writers killed in the middle of a rewrite.
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "Framework/Class/settings_lock.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "tests/Framework/settings_test_env.h"
#include "tests/support/child_process.h"

namespace {

using luma::platform::PlistDict;
using luma::test::ChildProcess;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kPid = VLT_PRODUCT_ID;

class ProcessesTest : public ::testing::Test {
 protected:
  luma::test::TempHome home;
  luma::test::NoControllers none;
};

TEST_F(ProcessesTest, FourProcessesOnDifferentKeysLoseNoKey) {
  // The smoothing and Q5 flags of every bank and slot (36 keys), shared
  // out so that every process sets keys of its own.
  constexpr int kProcesses = 4, kKeysEach = 9;
  constexpr uint32_t kSlotsPerBank = 6, kFlagsPerKind = 3 * kSlotsPerBank;
  PlistDict theirs;
  theirs.setInteger("posx", 10);
  home.writeSettings(theirs);
  std::vector<std::unique_ptr<ChildProcess>> writers;
  for (int p = 0; p < kProcesses; ++p) {
    writers.push_back(std::make_unique<ChildProcess>([p](ChildProcess &self) {
      self.report("ready");
      if (self.readCommand() != 'g') return;
      for (int k = 0; k < kKeysEach; ++k) {
        const uint32_t flag = static_cast<uint32_t>(p * kKeysEach + k) % kFlagsPerKind;
        const uint32_t bank = flag / kSlotsPerBank, slot = flag % kSlotsPerBank;
        if (p * kKeysEach + k < static_cast<int>(kFlagsPerKind))
          VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, bank, slot, 1, 0);
        else
          VLT_SetFxBankBFXQ5Mode(kPid, nullptr, bank, slot, 1, 0);
      }
    }));
  }
  for (auto &w : writers) ASSERT_EQ(w->nextLine(), "ready");
  for (auto &w : writers) w->send('g');
  for (auto &w : writers) EXPECT_EQ(w->wait(), 0);

  const PlistDict after = home.settings();
  EXPECT_EQ(after.size(), 1u + kProcesses * kKeysEach);
  EXPECT_EQ(after.getInteger("posx"), 10);
  for (uint32_t flag = 0; flag < kFlagsPerKind; ++flag) {
    uint32_t smoothing = 0, q5 = 0;
    EXPECT_EQ(
        VLT_GetFXBANKBFXTAILIndex(kPid, flag / kSlotsPerBank, flag % kSlotsPerBank, &smoothing),
        100u);
    EXPECT_EQ(VLT_GetCurrentFxBankBFXQ5Mode(kPid, flag / kSlotsPerBank, flag % kSlotsPerBank, &q5),
              100u);
    EXPECT_EQ(smoothing, 1u) << flag;
    EXPECT_EQ(q5, 1u) << flag;
  }
}

TEST_F(ProcessesTest, ALockHolderThatDiesDelaysOthersByAtMostAboutThreeSeconds) {
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 0), 100u);  // the folder exists
  ChildProcess holder([](ChildProcess &self) {
    auto lock = luma::framework::SettingsLock::lockWithProductID(kPid);
    self.report(lock->lock() ? "locked" : "no lock");
    pause();
  });
  ASSERT_EQ(holder.nextLine(), "locked");
  holder.kill(SIGKILL);
  const auto killed = Clock::now();
  EXPECT_EQ(VLT_SetPADModeIndex(kPid, 1), 100u);
  const double waited = std::chrono::duration<double>(Clock::now() - killed).count();
  EXPECT_GT(waited, 2.5);  // the lock was fresh: the setter had to wait
  EXPECT_LT(waited, 3.6);  // 3.0 s stale age + one 0.1 s step + slack
  EXPECT_EQ(home.settings().getInteger("PADMode"), 1);
}

TEST_F(ProcessesTest, AWriterKilledMidRewriteNeverLeavesABrokenFile) {
  PlistDict start;
  for (int i = 0; i < 160; ++i) start.setString("key" + std::to_string(i), std::string(40, 'x'));
  home.writeSettings(start);
  const std::string lockPath = home.settingsPath() + ".lock";
  std::mt19937 random(7);
  for (int round = 0; round < 15; ++round) {
    ChildProcess writer([](ChildProcess &self) {
      self.report("writing");
      for (uint32_t i = 0;; ++i)
        VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, i % 3, i % 6, i % 23, i, i % 9, i % 128, 0);
    });
    ASSERT_EQ(writer.nextLine(), "writing");
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    writer.kill(SIGKILL);
    const PlistDict after = home.settings();
    EXPECT_GE(after.size(), 160u) << "round " << round;
    EXPECT_EQ(after.getString("key159"), std::string(40, 'x')) << "round " << round;
    // The killed writer may have held the lock; a later caller would break
    // it after 3 s. Remove it so that the next round starts at once.
    std::filesystem::remove(lockPath);
  }
}

// Writers killed in the middle of a rewrite leave their temporary files
// behind; the next write removes them, so the folder holds only the
// settings file and its lock.
TEST_F(ProcessesTest, TemporaryFilesOfKilledWritersAreRemoved) {
  PlistDict start;
  for (int i = 0; i < 2000; ++i) start.setString("key" + std::to_string(i), std::string(200, 'x'));
  home.writeSettings(start);
  const std::string lockPath = home.settingsPath() + ".lock";
  std::mt19937 random(11);
  for (int round = 0; round < 12; ++round) {
    ChildProcess writer([](ChildProcess &self) {
      self.report("writing");
      for (uint32_t i = 0;; ++i) VLT_SetPADModeIndex(kPid, i % 2);
    });
    ASSERT_EQ(writer.nextLine(), "writing");
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    writer.kill(SIGKILL);
    std::filesystem::remove(lockPath);
  }
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 1), 100u);
  const auto folder = std::filesystem::path(home.settingsPath()).parent_path();
  std::vector<std::string> left;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path() != home.settingsPath() && entry.path() != lockPath) left.push_back(name);
  }
  EXPECT_EQ(left, std::vector<std::string>{});
  EXPECT_EQ(home.settings().size(), 2001u);
}

}  // namespace
