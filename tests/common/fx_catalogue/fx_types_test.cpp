// Effect types of the pop-up entries, slider ranges, default positions and
// the smoothing and Q5 switches, checked against the catalogue's published
// figures for every effect type.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "common/fx_catalogue/fx_catalogue.h"
#include "tests/common/fx_catalogue/effect_menu.h"

namespace luma::fx {
namespace {

using test::choiceOfType;
using test::kTypeOfMenuIndex;

constexpr uint32_t kPid = 20;
constexpr uint32_t kLanguage = 99;
// Used to probe refusals at the top of the unsigned range.
constexpr uint32_t kMaxU32 = std::numeric_limits<uint32_t>::max();

// Every slot maps menu indexes below 22 through the same kTypeOfMenuIndex table. Only index 22
// depends on the slot, giving 22 + slot, so slot 5 yields type 27; this is why types run from 0 to
// 27.
TEST(FxEffectType, MenuIndexGivesTheTypeInEverySlot) {
  for (uint32_t slot = 0; slot < 6; ++slot) {
    for (uint32_t menu = 0; menu < kTypeOfMenuIndex.size(); ++menu) {
      EXPECT_EQ(GetFxTypeFromIndex(slot, menu), kTypeOfMenuIndex[menu]) << slot << "/" << menu;
    }
    // Menu index 22 is the slot's own software effect.
    EXPECT_EQ(GetFxTypeFromIndex(slot, 22), 22 + slot);
  }
}

// Each refused pair must be rejected by every query: no type, false from both predicates, and 102
// with the output left at 77.
TEST(FxEffectType, MenuIndexAbove22OrSlotAbove5IsRefused) {
  struct Refused {
    uint32_t slot;
    uint32_t menu;
  };
  const std::vector<Refused> refused = {{0, 23}, {5, 23},      {6, 0},
                                        {6, 22}, {kMaxU32, 0}, {0, kMaxU32}};
  for (const auto &[slot, menu] : refused) {
    EXPECT_FALSE(GetFxTypeFromIndex(slot, menu).has_value()) << slot << "/" << menu;
    EXPECT_FALSE(VLT_IsFxBankAppFx(kPid, menu, slot)) << slot << "/" << menu;
    EXPECT_FALSE(VLT_IsFxBankFxSmoothingEnable(kPid, menu, slot)) << slot << "/" << menu;
    int32_t untouched = 77;
    EXPECT_EQ(VLT_GetFxBankFxDefaultParamIndex(kPid, menu, slot, 1, &untouched), 102u);
    EXPECT_EQ(untouched, 77);
    OptionalText name;
    EXPECT_EQ(VLT_GetFxBankFxParamNameText(kPid, menu, slot, kLanguage, &name, &name, &name), 102u);
  }
}

// Checked for every slot, so the software effect is recognised only through index 22 and never
// through the type table.
TEST(FxEffectType, OnlyMenuIndex22IsASoftwareEffect) {
  for (uint32_t slot = 0; slot < 6; ++slot) {
    for (uint32_t menu = 0; menu <= 22; ++menu) {
      EXPECT_EQ(VLT_IsFxBankAppFx(kPid, menu, slot), menu == 22) << slot << "/" << menu;
    }
  }
}

TEST(FxSwitches, SmoothingAppliesToItsListOfTypes) {
  // Types outside this set, including every software type 22 to 27, must report smoothing as
  // unavailable.
  const std::set<uint32_t> smoothing = {2, 3, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 19, 21};
  for (uint32_t type = 0; type < 28; ++type) {
    const auto choice = choiceOfType(type);
    EXPECT_EQ(VLT_IsFxBankFxSmoothingEnable(kPid, choice.menuIndex, choice.slot),
              smoothing.count(type) == 1)
        << "type " << type;
  }
}

TEST(FxSwitches, Q5AppliesToEveryType) {
  for (uint32_t type = 0; type < 28; ++type) {
    const auto choice = choiceOfType(type);
    EXPECT_TRUE(VLT_IsFxBankFXQ5ModeEnable(kPid, choice.menuIndex, choice.slot));
  }
}

// The getter takes the product identifier, a kind, a menu index and the output. Only kind 0 is
// accepted, and for it every menu from 0 to 22 defaults to 0.
TEST(FxSwitches, DefaultsAreOffForBeatEffectsOnly) {
  using Getter = uint32_t (*)(uint32_t, uint32_t, uint32_t, uint32_t *);
  for (Getter getter :
       {Getter{VLT_GetFxBankDefaultFxSmoothing}, Getter{VLT_GetFxBankDefaultFXQ5Mode}}) {
    for (uint32_t menu = 0; menu <= 22; ++menu) {
      uint32_t value = 9;
      EXPECT_EQ(getter(kPid, 0, menu, &value), 100u);
      EXPECT_EQ(value, 0u);
    }
    uint32_t value = 9;
    EXPECT_EQ(getter(kPid, 1, 0, &value), 102u);  // another kind of effect
    EXPECT_EQ(getter(kPid, 0, 23, &value), 102u);
    EXPECT_EQ(value, 9u);
    EXPECT_EQ(getter(kPid, 0, 0, nullptr), 102u);
  }
}

// Expected slider range for one item across several types; ticks counts the marks, and
// tickMarksOnly is 1 or 0.
struct ConfigRow {
  uint32_t item;
  std::vector<uint32_t> types;
  int32_t minimum;
  int32_t maximum;
  uint32_t ticks;
  uint8_t tickMarksOnly;
};

std::vector<uint32_t> allTypes() {
  std::vector<uint32_t> types;
  for (uint32_t type = 0; type < 28; ++type) types.push_back(type);
  return types;
}

// The range of item 1 follows the beat slider's length; for example, types 10 to 12 run from -3 to
// 3, giving 7 ticks. Types 23 to 27 report zeros for items 1 and 2, while menu 22 in slot 0 (type
// 22) has real ranges.
TEST(FxSliderConfig, EveryItemOfEveryTypeHasItsRange) {
  const std::vector<ConfigRow> rows = {
      {1, {0, 13, 14, 18}, 1, 12, 12, 1},
      {1, {1}, 1, 7, 7, 1},
      {1, {2, 3, 5, 6, 7, 8, 9, 15, 16}, 1, 11, 11, 1},
      {1, {4}, 1, 10, 10, 1},
      {1, {10, 11, 12}, -3, 3, 7, 1},
      {1, {17, 19}, 1, 9, 9, 1},
      {1, {20}, 1, 8, 8, 1},
      {1, {21}, 1, 6, 6, 1},
      {1, {22}, 1, 9, 9, 1},
      {1, {23, 24, 25, 26, 27}, 0, 0, 0, 0},
      {2, {23, 24, 25, 26, 27}, 0, 0, 0, 0},
      {2,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22},
       0,
       8,
       9,
       1},
      {2, {20}, 0, 2, 3, 1},
      {3, allTypes(), 0, 127, 8, 0},
  };
  std::set<std::pair<uint32_t, uint32_t>> covered;
  for (const ConfigRow &row : rows) {
    for (uint32_t type : row.types) {
      const auto choice = choiceOfType(type);
      int32_t minimum = 99, maximum = 99;
      uint32_t ticks = 99;
      uint8_t only = 99;
      ASSERT_EQ(VLT_GetFxBankFxParamConfig(kPid, choice.menuIndex, choice.slot, row.item, &minimum,
                                           &maximum, &ticks, &only),
                100u);
      EXPECT_EQ(minimum, row.minimum) << "item " << row.item << " type " << type;
      EXPECT_EQ(maximum, row.maximum) << "item " << row.item << " type " << type;
      EXPECT_EQ(ticks, row.ticks) << "item " << row.item << " type " << type;
      EXPECT_EQ(only, row.tickMarksOnly) << "item " << row.item << " type " << type;
      covered.insert({row.item, type});
    }
  }
  // The set drops duplicates, so 84 distinct pairs means each of 3 items for each of 28 types
  // appears in some row.
  EXPECT_EQ(covered.size(), 3u * 28u);  // the rows above name every item of every type
}

TEST(FxSliderConfig, ItemZeroAndAboveThreeAreRefused) {
  int32_t minimum = 5;
  for (uint32_t item : {0u, 4u}) {
    EXPECT_EQ(VLT_GetFxBankFxParamConfig(kPid, 0, 0, item, &minimum, nullptr, nullptr, nullptr),
              102u);
  }
  // Refusal must leave the minimum output at 5.
  EXPECT_EQ(minimum, 5);
}

// Default beat and parameter positions per type. The level default is 0 for every type, and the
// software types 22 to 27 default to 0 everywhere.
TEST(FxDefaults, EveryTypeHasItsDefaultPositions) {
  struct Row {
    uint32_t type;
    int32_t beat;
    int32_t parameter;
  };
  const std::vector<Row> rows = {
      {0, 8, 0},  {1, 4, 0},  {2, 7, 8},  {3, 7, 2},  {4, 9, 4},  {5, 8, 0},  {6, 8, 0},
      {7, 8, 0},  {8, 8, 4},  {9, 8, 4},  {10, 0, 1}, {11, 0, 1}, {12, 0, 1}, {13, 7, 0},
      {14, 9, 0}, {15, 8, 8}, {16, 8, 4}, {17, 6, 4}, {18, 8, 4}, {19, 7, 4}, {20, 1, 1},
      {21, 5, 4}, {22, 0, 0}, {23, 0, 0}, {24, 0, 0}, {25, 0, 0}, {26, 0, 0}, {27, 0, 0}};
  for (const Row &row : rows) {
    const auto choice = choiceOfType(row.type);
    int32_t beat = 99, parameter = 99, level = 99;
    EXPECT_EQ(VLT_GetFxBankFxDefaultParamIndex(kPid, choice.menuIndex, choice.slot, 1, &beat),
              100u);
    EXPECT_EQ(VLT_GetFxBankFxDefaultParamIndex(kPid, choice.menuIndex, choice.slot, 2, &parameter),
              100u);
    EXPECT_EQ(VLT_GetFxBankFxDefaultParamIndex(kPid, choice.menuIndex, choice.slot, 3, &level),
              100u);
    EXPECT_EQ(beat, row.beat) << "type " << row.type;
    EXPECT_EQ(parameter, row.parameter) << "type " << row.type;
    EXPECT_EQ(level, 0) << "type " << row.type;
  }
}

// Items 0 and 4 are refused without writing the output, and a null output is refused as well.
TEST(FxDefaults, ItemZeroAboveThreeAndNullOutputAreRefused) {
  int32_t value = 42;
  EXPECT_EQ(VLT_GetFxBankFxDefaultParamIndex(kPid, 0, 0, 0, &value), 102u);
  EXPECT_EQ(VLT_GetFxBankFxDefaultParamIndex(kPid, 0, 0, 4, &value), 102u);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(VLT_GetFxBankFxDefaultParamIndex(kPid, 0, 0, 1, nullptr), 102u);
}

}  // namespace
}  // namespace luma::fx
