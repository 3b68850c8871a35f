// The restore pass: its order, what a failing getter skips, and that a
// missing function is never called.
#include <gtest/gtest.h>

#include "tests/common/restore/fake_library.h"
#include "tests/support/case_names.h"

namespace luma::restore {
namespace {

using testing::callsNamed;
using testing::fakeState;
using testing::indexOf;

// Product identifier that the fake passes back from VLT_GetProductId. Every recorded call after it
// carries this value as its first argument, so every expected argument list below starts with
// kPid.
constexpr uint32_t kPid = VLT_PRODUCT_ID;

class RestoreSettingsTest : public ::testing::Test {
 protected:
  // fakeState() is one shared object. Resetting it here clears the recorded calls, the failing
  // getters and the product-id result, so no test sees calls or failures left by the one before.
  void SetUp() override { fakeState() = {}; }
  // Runs the whole pass against fn_. Tests that want a function to be absent null its entry in fn_
  // before calling this.
  bool restore() { return restoreSettings(fn_, "LUMA-K90"); }
  // Each test gets its own table by value, so nulling entries in one test leaves the next test's
  // table whole.
  RestoreFunctions fn_ = testing::fakeFunctions();
};

TEST_F(RestoreSettingsTest, RoutingLevelAndMidiComeFirst) {
  ASSERT_TRUE(restore());
  const auto &calls = fakeState().calls;
  // Six leading calls: the product identifier lookup, three routing setters, the boost level and
  // the MIDI channel.
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(calls[0].name, "VLT_GetProductId");
  // The routing setters go out for channels 0, 1 and 2 in that order, at call positions 1 to 3.
  for (uint32_t channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(calls[1 + channel].name, "VLT_SetCurrentUSBInputAudio");
    EXPECT_EQ(calls[1 + channel].args, (std::vector<uint32_t>{kPid, channel}));
  }
  EXPECT_EQ(calls[4].name, "VLT_SetCurrentBoostLevelIndex");
  EXPECT_EQ(calls[5].name, "VLT_SetCurrentMidiChannelIndex");
}

TEST_F(RestoreSettingsTest, EachBankIsCompleteBeforeTheNext) {
  ASSERT_TRUE(restore());
  const auto &calls = fakeState().calls;
  // The bank of every effect call, in call order, never goes back.
  uint32_t lastBank = 0;
  int effectCalls = 0;
  for (const auto &call : calls) {
    // Only effect calls name "FX" or "Fx". Routing, level, MIDI and deck calls are skipped, so
    // their arguments are never read as a bank.
    if (call.name.find("FX") == std::string::npos && call.name.find("Fx") == std::string::npos) {
      continue;
    }
    const bool isSetter = call.name.find("_Set") != std::string::npos;
    // Setters carry a controller number after the product identifier, as in {kPid, 0, bank, ...}.
    // Getters go straight to {kPid, bank, ...}, so the bank sits at index 2 for setters and at
    // index 1 for getters.
    const uint32_t bank = call.args[isSetter ? 2 : 1];
    EXPECT_GE(bank, lastBank) << call.name;
    lastBank = bank;
    ++effectCalls;
  }
  // The last effect call belongs to bank 2, so banks 0, 1 and 2 are all visited.
  EXPECT_EQ(lastBank, 2u);
  // Per bank: filter 2, slots 6 x (4 + 1), smoothing 12, Q5 mode 12.
  EXPECT_EQ(effectCalls, 3 * (2 + 30 + 12 + 12));
}

TEST_F(RestoreSettingsTest, WithinABankFilterThenSlotsThenSmoothingThenQ5Mode) {
  ASSERT_TRUE(restore());
  // Every position is taken in bank 1. indexOf matches by prefix, so {kPid, 0, 1, 5} finds the
  // slot-5 setter whatever values follow.
  const int filter = indexOf("VLT_SetFXBANKFILTERModeIndex", {kPid, 0, 1});
  const int lastSlot = indexOf("VLT_SetFXBANKBFXModeIndexAll", {kPid, 0, 1, 5});
  const int firstSmoothing = indexOf("VLT_GetFXBANKBFXTAILIndex", {kPid, 1, 0});
  const int lastSmoothing = indexOf("VLT_SetFXBANKBFXTAILIndex", {kPid, 0, 1, 5});
  const int firstQ5 = indexOf("VLT_GetCurrentFxBankBFXQ5Mode", {kPid, 1, 0});
  ASSERT_GE(filter, 0);
  // The bank-1 filter setter must come before the first slot getter of bank 1, which is slot 0,
  // item 0.
  EXPECT_LT(filter, indexOf("VLT_GetFXBANKBFXModeIndex", {kPid, 1, 0, 0}));
  // Slot 5 is the last of the six slots. Its setter must come before the first smoothing getter of
  // the same bank.
  EXPECT_LT(lastSlot, firstSmoothing);
  EXPECT_LT(lastSmoothing, firstQ5);
}

// Each argument list here is complete, so the prefix match pins every value, including the
// trailing ones.
TEST_F(RestoreSettingsTest, EffectSettersSendToController0WithTheStoredValues) {
  ASSERT_TRUE(restore());
  // Slot 3 of bank B: items are 30..33 in the fake; device null (0), send 1.
  EXPECT_GE(indexOf("VLT_SetFXBANKBFXModeIndexAll", {kPid, 0, 1, 3, 30, 31, 32, 33, 1}), 0);
  EXPECT_GE(indexOf("VLT_SetFXBANKFILTERModeIndex", {kPid, 0, 2, 1, 6, 1}), 0);
  EXPECT_GE(indexOf("VLT_SetFXBANKBFXTAILIndex", {kPid, 0, 0, 3, 1, 1}), 0);
  EXPECT_GE(indexOf("VLT_SetFxBankBFXQ5Mode", {kPid, 0, 2, 5, 1, 1}), 0);
}

TEST_F(RestoreSettingsTest, DeckSettingsLastInTableOrderWithTheirValues) {
  ASSERT_TRUE(restore());
  // The Q5 setter of bank 2, slot 5 is the last effect call. Every deck setter must follow it.
  int previous = indexOf("VLT_SetFxBankBFXQ5Mode", {kPid, 0, 2, 5});
  for (int i = 0; i < kDeckSettingCount; ++i) {
    // The fake names the deck entries deckSet0, deckSet1 and so on, and sends 100 + i as the value
    // for entry i.
    const int set = indexOf("deckSet" + std::to_string(i), {kPid, uint32_t(100 + i)});
    EXPECT_GT(set, previous) << "deck setting " << i;
    previous = set;
  }
  // The last deck setter is also the last recorded call, so nothing is sent after the deck table.
  EXPECT_EQ(previous + 1, static_cast<int>(fakeState().calls.size()));
}

// A getter that does not answer 100 skips only its own setter.
struct SkipCase {
  // Getter made to answer 102 for failingArgs.
  const char *getter;
  std::vector<uint32_t> failingArgs;  // after the product identifier
  // Setter whose call for the failing key must not appear.
  const char *setter;
  std::vector<uint32_t> skippedPrefix;  // setter args that must not appear
  // A neighbouring key of the same setter that must still be sent. It shows the failure did not
  // end the pass.
  std::vector<uint32_t> stillSentPrefix;
};

// Reuses the fixture's SetUp and restore() for each SkipCase.
class GetterFailureTest : public RestoreSettingsTest,
                          public ::testing::WithParamInterface<SkipCase> {};

TEST_P(GetterFailureTest, SkipsOnlyItsSetter) {
  const SkipCase &c = GetParam();
  // The failure must be registered before the pass runs, because getters are checked only as they
  // are called.
  testing::failGetter(c.getter, c.failingArgs);
  ASSERT_TRUE(restore());
  EXPECT_EQ(indexOf(c.setter, c.skippedPrefix), -1);
  EXPECT_GE(indexOf(c.setter, c.stillSentPrefix), 0);
}

// Each case fails one key: a (bank, slot) pair for smoothing and Q5, a bank for the filter, and a
// (bank, slot, item) key for slot items. The next slot or bank is then expected to still be sent.
INSTANTIATE_TEST_SUITE_P(Cases, GetterFailureTest,
                         ::testing::Values(
                             // Smoothing of bank A slot 2 out of range: slot 3 is still sent.
                             SkipCase{"VLT_GetFXBANKBFXTAILIndex",
                                      {0, 2},
                                      "VLT_SetFXBANKBFXTAILIndex",
                                      {kPid, 0, 0, 2},
                                      {kPid, 0, 0, 3}},
                             SkipCase{"VLT_GetCurrentFxBankBFXQ5Mode",
                                      {1, 4},
                                      "VLT_SetFxBankBFXQ5Mode",
                                      {kPid, 0, 1, 4},
                                      {kPid, 0, 1, 5}},
                             SkipCase{"VLT_GetFXBANKFILTERModeIndex",
                                      {2},
                                      "VLT_SetFXBANKFILTERModeIndex",
                                      {kPid, 0, 2},
                                      {kPid, 0, 1}},
                             SkipCase{"VLT_GetFXBANKBFXModeIndex",
                                      {0, 1, 2},
                                      "VLT_SetFXBANKBFXModeIndexAll",
                                      {kPid, 0, 0, 1},
                                      {kPid, 0, 0, 2}}),
                         luma::test::CaseNumber());

TEST_F(RestoreSettingsTest, SlotItemsStopAtTheFirstFailingGetter) {
  // Fails item 1 of bank 0, slot 1. The failing getter is itself called, but items 2 and 3 of that
  // slot are never read.
  testing::failGetter("VLT_GetFXBANKBFXModeIndex", {0, 1, 1});
  ASSERT_TRUE(restore());
  EXPECT_GE(indexOf("VLT_GetFXBANKBFXModeIndex", {kPid, 0, 1, 1}), 0);
  EXPECT_EQ(indexOf("VLT_GetFXBANKBFXModeIndex", {kPid, 0, 1, 2}), -1);
  EXPECT_EQ(indexOf("VLT_GetFXBANKBFXModeIndex", {kPid, 0, 1, 3}), -1);
}

TEST_F(RestoreSettingsTest, UnknownDeviceNameAppliesNothing) {
  // When the product identifier lookup fails, the pass returns false and records only that one
  // call.
  fakeState().productIdResult = VLT_RESULT_INVALID_ARGUMENT;
  EXPECT_FALSE(restore());
  ASSERT_EQ(fakeState().calls.size(), 1u);
  EXPECT_EQ(fakeState().calls[0].name, "VLT_GetProductId");
}

TEST_F(RestoreSettingsTest, MissingFunctionsAreSkippedAndTheRestRuns) {
  // setSlot and the deck-4 setter are removed, along with getSmoothing. The smoothing setter is
  // then never called.
  fn_.setSlot = nullptr;
  fn_.getSmoothing = nullptr;
  fn_.deck[4].set = nullptr;
  ASSERT_TRUE(restore());
  EXPECT_TRUE(callsNamed("VLT_SetFXBANKBFXTAILIndex").empty());
  // Q5 setters still run for all 18 bank and slot pairs, 3 banks times 6 slots.
  EXPECT_EQ(callsNamed("VLT_SetFxBankBFXQ5Mode").size(), 18u);
  // Deck entry 4 is still read once even without its setter, and entry 5 is still applied after
  // it.
  EXPECT_EQ(callsNamed("deckGet4").size(), 1u);
  EXPECT_EQ(callsNamed("deckSet5").size(), 1u);
}

TEST_F(RestoreSettingsTest, UnboundLibraryCallsNothing) {
  // A default-constructed table has no functions. The pass returns false and records no call at
  // all.
  EXPECT_FALSE(restoreSettings(RestoreFunctions{}, "LUMA-K90"));
  EXPECT_TRUE(fakeState().calls.empty());
}

}  // namespace
}  // namespace luma::restore
