// Reading what the user types into a setting's stored value, the keys and
// values an export file may hold, and the suggestions for a mistyped word.
#include <gtest/gtest.h>

#include "tools/luma-k90/setting_values.h"
#include "tools/luma-k90/settings_document.h"
#include "tools/luma-k90/stored_keys.h"
#include "tools/luma-k90/suggest.h"

namespace luma::cli {
namespace {

// Builds a domain of named choices only, with both numeric fields zero and the flag false.
Domain texts(std::vector<Choice> choices) {
  return Domain{std::move(choices), 0, 0, false};
}

// A typed word and the number it must be stored as; nullopt means the word is refused.
struct ParseCase {
  Domain domain;
  const char *typed;
  std::optional<uint32_t> stored;
};

class ParseValueTest : public ::testing::TestWithParam<ParseCase> {};

// The typed word is streamed, so a failing case shows what was entered.
TEST_P(ParseValueTest, TextsFirstThenStoredNumbers) {
  EXPECT_EQ(parseValue(GetParam().domain, GetParam().typed), GetParam().stored) << GetParam().typed;
}

// Texts match regardless of case and spaces ("DubEcho" gives 3). A plain number, decimal or 0x, is
// taken only when it is one of the choices' numbers, so 4 and 0x3 pass and 1 is refused.
const Domain kFilters = texts({{0, "FILTER"}, {3, "DUB ECHO"}, {4, "WIDE FILTER"}});
// Beat texts that are numbers stand for controller codes.
const Domain kBeats = texts({{5, "1/16"}, {10, "1"}, {11, "2"}, {12, "4"}});
// No texts and a range of 0 to 127: 127 is taken, while 128, -1, an empty word and "12abc" are
// refused.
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

// A number with a text prints that text; any other number prints in decimal.
TEST(FormatValueTest, TextOfTheStoredNumberElseTheNumber) {
  EXPECT_EQ(formatValue(kFilters, 3), "DUB ECHO");
  EXPECT_EQ(formatValue(kFilters, 9), "9");
  EXPECT_EQ(formatValue(kLevels, 77), "77");
}

// The upper bounds checked here: MaxLevel 3, BANKA_Filter 0x0408 (0x0409 and 0x0500 are refused),
// slider levels 127. A negative value is refused.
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

// Numbers a file may hold that no setting can: beyond a double (which the
// JSON reader once threw for), beyond int64, or not whole. Each is refused
// with one line and nothing to store, as the whole file or as one value.
TEST(SettingsDocumentTest, RefusesNumbersOutOfReach) {
  // Wraps a settings object in a version 1 document.
  const auto v1 = [](const std::string &settings) {
    return R"({"format": "luma-k90-settings", "version": 1, "settings": )" + settings + "}";
  };
  // The first three cases are refused as the whole file. The others fail on one value: it
  // overflows, exceeds int64, is not whole, or, as MaxLevel 4 does, is out of range. In the last
  // case the version itself overflows.
  const std::string cases[] = {
      "123123e100000",
      "-1e400",
      "[1e999]",
      v1(R"({"MaxLevel": 123123e100000})"),
      v1(R"({"MaxLevel": -1e400})"),
      v1(R"({"MaxLevel": 1e300})"),
      v1(R"({"MaxLevel": -9.3e18})"),
      v1(R"({"MaxLevel": 1.5})"),
      v1(R"({"MaxLevel": 4})"),
      v1(R"({"MaxLevel": 1, "disableUsageReports": 1e400})"),
      R"({"format": "luma-k90-settings", "version": 1e400, "settings": {}})",
  };
  const LibraryGetter noLibrary = [] { return nullptr; };
  for (const std::string &text : cases) {
    const ReadDocument read = readDocument(noLibrary, text);
    EXPECT_FALSE(read.error.empty()) << text;
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
    EXPECT_TRUE(read.values.empty()) << text;
  }
  // 1e-400 is zero to the reader: an existing key takes it.
  const ReadDocument zero = readDocument(noLibrary, v1(R"({"PADMode": 1e-400, "MaxLevel": 2e0})"));
  ASSERT_EQ(zero.error, "") << zero.error;
  ASSERT_EQ(zero.values.size(), 2u);
}

// Each error must contain its phrase; a version 2 document with no library must mention the
// library.
TEST(SettingsDocumentTest, NamesTheVersionAndTheFault) {
  const LibraryGetter noLibrary = [] { return nullptr; };
  struct Case {
    const char *text;
    const char *named;
  } cases[] = {
      {R"({"format": "luma-k90-settings", "version": 3, "settings": {}})", "newer version"},
      {R"({"format": "other", "version": 2, "settings": {}})", "not a settings document"},
      {R"({"format": "luma-k90-settings", "version": 1, "settings": {"Bogus": 1}})",
       "unknown key \"Bogus\""},
      {R"({"format": "luma-k90-settings", "version": 1})", "no \"settings\""},
      {R"({"format": "luma-k90-settings", "version": 2, "settings": {}})", "library"},
      {R"({"format": "luma-k90-settings", "version": 2, "settings": )", "not a JSON document"},
  };
  for (const Case &c : cases) {
    const ReadDocument read = readDocument(noLibrary, c.text);
    EXPECT_NE(read.error.find(c.named), std::string::npos) << c.text << " -> " << read.error;
  }
}

// Matching ignores case: "levle", "LEVEL" and "leve" all find "level". "routing.usb4" must give
// "routing.usb1", although "routing.usb2" is also one substitution away. A word far from every
// name, an empty word and a single letter give nothing. didYouMean wraps a suggestion in its
// phrase, or gives empty when there is none.
TEST(SuggestTest, NearestWordWithinAFewSlips) {
  const std::vector<std::string> names = {"level", "routing.usb1", "routing.usb2", "pref.pad-mode"};
  struct Case {
    const char *typed;
    const char *suggested;
  } cases[] = {{"levle", "level"},
               {"LEVEL", "level"},
               {"leve", "level"},
               {"routing.usb4", "routing.usb1"},
               {"pref.padmode", "pref.pad-mode"},
               {"volume", ""},
               {"", ""},
               {"x", ""}};
  for (const Case &c : cases) EXPECT_EQ(nearest(c.typed, names), c.suggested) << c.typed;
  EXPECT_EQ(didYouMean("levle", names), "; did you mean 'level'?");
  EXPECT_EQ(didYouMean("volume", names), "");
}

}  // namespace
}  // namespace luma::cli
