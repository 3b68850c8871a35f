// Reading what the user types into a setting's stored value, and the keys
// and values an export file may hold.
#include <gtest/gtest.h>

#include "tools/luma-k90/setting_values.h"
#include "tools/luma-k90/stored_keys.h"

namespace luma::cli {
namespace {

Domain texts(std::vector<Choice> choices) {
  return Domain{std::move(choices), 0, 0, false};
}

struct ParseCase {
  Domain domain;
  const char *typed;
  std::optional<uint32_t> stored;
};

class ParseValueTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseValueTest, TextsFirstThenStoredNumbers) {
  EXPECT_EQ(parseValue(GetParam().domain, GetParam().typed), GetParam().stored) << GetParam().typed;
}

const Domain kFilters = texts({{0, "FILTER"}, {3, "DUB ECHO"}, {4, "WIDE FILTER"}});
// Beat texts that are numbers stand for controller codes.
const Domain kBeats = texts({{5, "1/16"}, {10, "1"}, {11, "2"}, {12, "4"}});
const Domain kLevels = Domain{{}, 0, 127, false};

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseValueTest,
    ::testing::Values(ParseCase{kFilters, "dub echo", 3}, ParseCase{kFilters, "DubEcho", 3},
                      ParseCase{kFilters, "4", 4}, ParseCase{kFilters, "0x3", 3},
                      ParseCase{kFilters, "1", std::nullopt},
                      ParseCase{kFilters, "ECHO", std::nullopt}, ParseCase{kBeats, "2", 11},
                      ParseCase{kBeats, "1/16", 5},
                      // A stored code is not read where the texts are numbers.
                      ParseCase{kBeats, "10", std::nullopt}, ParseCase{kLevels, "127", 127},
                      ParseCase{kLevels, "128", std::nullopt},
                      ParseCase{kLevels, "-1", std::nullopt}, ParseCase{kLevels, "", std::nullopt},
                      ParseCase{kLevels, "12abc", std::nullopt},
                      ParseCase{Domain{{}, 0, 0, true}, "0", std::nullopt}));

TEST(FormatValueTest, TextOfTheStoredNumberElseTheNumber) {
  EXPECT_EQ(formatValue(kFilters, 3), "DUB ECHO");
  EXPECT_EQ(formatValue(kFilters, 9), "9");
  EXPECT_EQ(formatValue(kLevels, 77), "77");
}

TEST(StoredKeysTest, RangesOfTheOwnedKeys) {
  struct Case {
    const char *key;
    int64_t value;
    bool valid;
  } cases[] = {{"MaxLevel", 3, true},
               {"MaxLevel", 4, false},
               {"BANKA_Filter", 0x0408, true},
               {"BANKA_Filter", 0x0409, false},
               {"BANKA_Filter", 0x0500, false},
               {"TEMP_BFX5_SliderL", 127, true},
               {"TEMP_BFX5_SliderL", 128, false},
               {"BANKB_BFX0_Type", -1, false},
               {"CRFaderCutLag", 255, true}};
  for (const Case &c : cases) {
    const StoredKey *key = findOwnedKey(c.key);
    ASSERT_NE(key, nullptr) << c.key;
    EXPECT_EQ(validValue(*key, c.value), c.valid) << c.key << " " << c.value;
  }
  // Program state is not the user's to move.
  for (const char *state : {"posx", "launch", "loginitem", "doesSend", "TEMP_BFX6_Type"})
    EXPECT_EQ(findOwnedKey(state), nullptr) << state;
}

}  // namespace
}  // namespace luma::cli
