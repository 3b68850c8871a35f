// The effect status sync: what a poll stores, what it logs, and how it
// treats a controller held by another program.
#include <gtest/gtest.h>

#include "tests/agent/agent_fakes.h"

namespace luma::agent {
namespace {

using namespace testing;

// The type byte of slot n sits at 2 + 4n, so slot 3 is byte 14. The debug line labels it +12, that
// is 4 × 3.
constexpr unsigned kSlot3Type = 2 + 4 * 3;

class EffectSyncTest : public ::testing::Test {
 protected:
  // The tests below poll even though initialize fails, which relies on poll working without a
  // product id.
  void SetUp() override {
    fakeEffectReads() = {};
    ASSERT_FALSE(sync_.initialize("LUMA-K90"));  // the fake has no GetProductId
  }
  // Polls once with the current fake record; the stores it made.
  std::vector<std::string> pollWith(const EffectStatusRecord &record, unsigned count = 1) {
    // Only the stores are cleared, so the recorded reads add up across calls.
    fakeEffectReads().record = record;
    fakeEffectReads().stores.clear();
    sync_.poll(count, device());
    return fakeEffectReads().stores;
  }
  VLTDeviceInterfaceRef device() { return controller_.ref(); }

  FakeController controller_;
  EffectStatusSync sync_{fakeEffectFunctions()};
  // Every byte except each fifth one is nonzero, so the first poll against this record stores many
  // values and later polls test change detection only.
  EffectStatusRecord base_ = [] {
    EffectStatusRecord r{};
    for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint8_t>(i % 5);
    return r;
  }();
};

// Against the all-zero status of a fresh start, in slot order, never sent.
TEST_F(EffectSyncTest, FirstPollStoresEveryNonZeroValue) {
  // Byte 1 is the filter depth, 2 + 4n the type of slot n, 26 + n the smoothing and 32 + n the Q5
  // mode. For example, byte 22 = 9 gives slot(5,0,9). The stores come out as filter, smoothing,
  // Q5, then slot calls.
  EffectStatusRecord record{};
  record[1] = 7;
  record[2 + 4 * 5] = 9;
  record[26 + 2] = 1;
  record[32 + 4] = 1;
  EXPECT_EQ(pollWith(record),
            (std::vector<std::string>{"filter(0,7)", "smoothing(2,1)", "q5(4,1)", "slot(5,0,9)"}));
}

// The read still happens on each poll: one more recorded device and no stores.
TEST_F(EffectSyncTest, NoChangeMakesNoCallButTheRead) {
  pollWith(base_);
  const size_t reads = fakeEffectReads().devices.size();
  EXPECT_TRUE(pollWith(base_).empty());
  EXPECT_EQ(fakeEffectReads().devices.size(), reads + 1);
}

// The filter call carries the unchanged type too, base_[0] = 0, together with the new depth of 8.
TEST_F(EffectSyncTest, OnlyTheFilterDepthChangingSendsBothFilterValues) {
  pollWith(base_);
  EffectStatusRecord changed = base_;
  changed[1] = 8;
  EXPECT_EQ(pollWith(changed), std::vector<std::string>{"filter(0,8)"});
}

TEST_F(EffectSyncTest, SlotThreeTypeChangeIsOneCallAndLogsTwelve) {
  pollWith(base_);
  sync_.setDebugLevel(1);
  EffectStatusRecord changed = base_;
  changed[kSlot3Type] = 21;
  CapturedLog log;
  EXPECT_EQ(pollWith(changed), std::vector<std::string>{"slot(3,0,21)"});
  EXPECT_EQ(log.lines, std::vector<std::string>{"FX_STATUS_FX_TYPE_UL+12: " +
                                                std::to_string(base_[kSlot3Type]) + " -> 21"});
}

// The filter logs both its type and its depth even though the type stays 0. Slot items are
// labelled with 4 × slot, while Q5 and smoothing use the slot number itself.
TEST_F(EffectSyncTest, DebugLinesNameEveryValue) {
  sync_.setDebugLevel(1);
  EffectStatusRecord record{};
  record[1] = 3;          // only the depth: both filter lines
  record[3 + 4 * 1] = 4;  // beat of slot 1
  record[4 + 4 * 2] = 5;  // parameter of slot 2
  record[5 + 4 * 2] = 6;  // depth of slot 2
  record[32 + 5] = 1;     // Q5 mode of slot 5
  record[26 + 5] = 1;     // smoothing of slot 5
  CapturedLog log;
  pollWith(record);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "FX_STATUS_FILTER_TYPE: 0 -> 0", "FX_STATUS_FILTER_DEPTH: 0 -> 3",
                           "FX_STATUS_FX_BEAT_UL+4: 0 -> 4", "FX_STATUS_FX_PARAM_UL+8: 0 -> 5",
                           "FX_STATUS_FX_DEPTH_UL+8: 0 -> 6", "FX_STATUS_FX_Q5MODE+5: 0 -> 1",
                           "FX_STATUS_FX_SMOOTHING+5: 0 -> 1"}));
}

TEST_F(EffectSyncTest, WithoutDebugLevelNothingIsLogged) {
  CapturedLog log;
  pollWith(base_);
  EXPECT_TRUE(log.lines.empty());
}

// Every poll reads through the device and gets exclusive access. Only on counts 0, 10 and 20 does
// a second read without a device follow, answer `result` and store, which makes 21 + 3 = 24 reads.
TEST_F(EffectSyncTest, HeldControllerIsReadAgainOnlyOnEveryTenthPoll) {
  fakeEffectReads().resultWithDevice = VLT_RESULT_EXCLUSIVE_ACCESS;
  fakeEffectReads().record = base_;
  std::vector<unsigned> storedOn;
  for (unsigned count = 0; count <= 20; ++count) {
    fakeEffectReads().stores.clear();
    fakeEffectReads().record[1] = static_cast<uint8_t>(count + 10);  // always a change
    sync_.poll(count, device());
    if (!fakeEffectReads().stores.empty()) storedOn.push_back(count);
  }
  EXPECT_EQ(storedOn, (std::vector<unsigned>{0, 10, 20}));
  // 21 reads through the device, and 3 second reads without one.
  const auto &devices = fakeEffectReads().devices;
  EXPECT_EQ(std::count(devices.begin(), devices.end(), nullptr), 3);
  EXPECT_EQ(devices.size(), 24u);
}

// The failed read leaves the last status in place, so the same change is stored by the next
// successful read.
TEST_F(EffectSyncTest, FailedReadStoresNothingAndKeepsTheLastStatus) {
  pollWith(base_);
  fakeEffectReads().result = VLT_RESULT_DEVICE_FAILED;
  EffectStatusRecord changed = base_;
  changed[kSlot3Type] = 21;
  EXPECT_TRUE(pollWith(changed).empty());
  fakeEffectReads().result = VLT_RESULT_SUCCESS;
  EXPECT_EQ(pollWith(changed), std::vector<std::string>{"slot(3,0,21)"});
}

// With default functions, initialize and poll both fail without making any read.
TEST_F(EffectSyncTest, UnboundLibraryPollsNothing) {
  EffectStatusSync unbound{EffectFunctions{}};
  EXPECT_FALSE(unbound.initialize("LUMA-K90"));
  EXPECT_FALSE(unbound.poll(0, device()));
  EXPECT_TRUE(fakeEffectReads().devices.empty());
}

// A null Q5 setter drops only the Q5 value, and the poll still reports success.
TEST_F(EffectSyncTest, MissingSetterSkipsOnlyItsValues) {
  EffectFunctions functions = fakeEffectFunctions();
  functions.setQ5Mode = nullptr;
  EffectStatusSync sync{functions};
  EffectStatusRecord record{};
  record[32 + 1] = 1;
  record[26 + 1] = 1;
  fakeEffectReads().record = record;
  EXPECT_TRUE(sync.poll(0, device()));
  EXPECT_EQ(fakeEffectReads().stores, std::vector<std::string>{"smoothing(1,1)"});
}

// The agent shares sync_, so its last status survives the removal: polls after the second
// countdown see the same record and store nothing.
TEST_F(EffectSyncTest, ReconnectionWithTheSameStateStoresNothing) {
  FakeControllerTable table;
  table.plugged = {&controller_};
  FakeConsoleUsers users;
  users.user = "alice";
  FakeLauncher launcher;
  FakeSetupUtility setupUtility;
  FakeUsage usage;
  FakeClock clock;
  Agent agent({"/nonexistent/settings.plist", "/pkg/AutoSetup.app"},
              {table, users, launcher, setupUtility, sync_, usage, clock});
  fakeEffectReads().record = base_;
  agent.controllerArrived();
  for (int i = 0; i < 6; ++i) agent.tick();
  ASSERT_FALSE(fakeEffectReads().stores.empty());
  agent.controllerLeft();
  fakeEffectReads().stores.clear();
  agent.controllerArrived();
  for (int i = 0; i < 8; ++i) agent.tick();
  EXPECT_TRUE(fakeEffectReads().stores.empty());
}

}  // namespace
}  // namespace luma::agent
