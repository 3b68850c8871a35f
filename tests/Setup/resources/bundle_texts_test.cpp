// Texts from a bundle's .lproj folders: the language the environment
// chooses (LANGUAGE list, LC_ALL, LC_MESSAGES, LANG, then English), the
// user's table before English, and missing keys.
#include <filesystem>
#include <initializer_list>
#include <utility>

#include <gtest/gtest.h>

#include "Setup/resources/bundle_texts.h"
#include "platform/plist.h"
#include "tests/support/case_names.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace luma::setup {
namespace {

using Texts = std::initializer_list<std::pair<const char *, const char *>>;

// Writes the .lproj tables into a temporary folder and blanks the four locale variables, so only
// what a test sets itself can choose a language.
class TextsInAFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each language's "Input" names the language; German leaves one key out
    // and has no second line.
    write("English", "common", {{"Input", "English"}, {"OnlyEnglish", "from English"}});
    write("English", "Localizable", {{"Line", "first"}, {"Line2", "second"}});
    write("German", "common", {{"Input", "German"}});
    // Line2 is present but empty in German, which the lookup test uses to show that an empty text
    // is not replaced by English's.
    write("German", "Localizable", {{"Line", "erste"}, {"Line2", ""}});
    write("French", "common", {{"Input", "French"}});
    write("Japanese", "common", {{"Input", "Japanese"}});
    // A region folder, so that LANG=de_AT.UTF-8 picks it over German.
    write("de_AT", "common", {{"Input", "de_AT"}});
  }
  // Creates <language>.lproj under the temporary folder and writes the pairs there as
  // <table>.strings. Its ASSERT only leaves this helper, so SetUp goes on with the next table.
  void write(const std::string &language, const std::string &table, Texts texts) {
    platform::PlistDict strings;
    for (const auto &[key, text] : texts) strings.setString(key, text);
    const std::string folder = temp.path() + "/" + language + ".lproj";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::writePlistAtomically(folder + "/" + table + ".strings", strings, 0644));
  }

  test::TempFolder temp;
  test::ScopedEnv language{"LANGUAGE", ""};
  test::ScopedEnv all{"LC_ALL", ""};
  test::ScopedEnv messages{"LC_MESSAGES", ""};
  test::ScopedEnv lang{"LANG", ""};
};

struct LanguageCase {
  const char *language;
  const char *all;
  const char *messages;
  const char *lang;
  const char *chosen;
};

class LanguageChoice : public TextsInAFolder, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageChoice, PicksTheFolder) {
  const LanguageCase &c = GetParam();
  // These are made after the fixture's blank values, so within this test the case's own values are
  // what the environment holds when BundleTexts is built.
  test::ScopedEnv a("LANGUAGE", c.language), b("LC_ALL", c.all), d("LC_MESSAGES", c.messages),
      e("LANG", c.lang);
  const BundleTexts texts(temp.path());
  EXPECT_EQ(texts.language(), c.chosen);
  EXPECT_EQ(texts.text(TextTable::kCommon, "Input"), juce::String(c.chosen));
}

// Traced: "it:fr:de" skips it, which has no folder, and takes French; "ja" beats LANG; "it" alone
// finds nothing, so LANG's ja_JP decides. LC_ALL beats LC_MESSAGES and LANG. "de_DE.UTF-8@euro"
// loses its codeset and modifier and, with no de_DE folder, falls to German. "es:it" and POSIX
// both end at English.
INSTANTIATE_TEST_SUITE_P(
    Environment, LanguageChoice,
    ::testing::Values(LanguageCase{"", "", "", "", "English"},
                      LanguageCase{"de", "", "", "", "German"},
                      LanguageCase{"it:fr:de", "", "", "", "French"},
                      LanguageCase{"ja", "", "", "de_DE.UTF-8", "Japanese"},
                      LanguageCase{"it", "", "", "ja_JP.UTF-8", "Japanese"},
                      LanguageCase{"", "fr_CA.UTF-8", "de_DE", "ja_JP", "French"},
                      LanguageCase{"", "", "de_DE.UTF-8@euro", "fr_FR", "German"},
                      LanguageCase{"", "", "", "de_AT.UTF-8", "de_AT"},
                      // "C" names no language: the next variable decides.
                      LanguageCase{"", "C", "", "de_DE", "German"},
                      LanguageCase{"", "", "", "POSIX", "English"},
                      LanguageCase{"es:it", "", "", "", "English"}),
    test::CaseNumber());

// With German chosen, keys are looked up in German's table first and only then in English's.
TEST_F(TextsInAFolder, TheUsersTableComesFirstThenEnglish) {
  test::ScopedEnv chosen("LANGUAGE", "de");
  const BundleTexts texts(temp.path());
  EXPECT_EQ(texts.find(TextTable::kLocalizable, "Line"), juce::String("erste"));
  EXPECT_EQ(texts.find(TextTable::kCommon, "OnlyEnglish"), juce::String("from English"));
  // An empty text leaves an optional line out instead of taking English's.
  EXPECT_EQ(texts.find(TextTable::kLocalizable, "Line2"), std::nullopt);
  // The two tables are separate.
  EXPECT_EQ(texts.find(TextTable::kCommon, "Line"), std::nullopt);
}

// French has no Unknown key anywhere, so find gives nothing and text falls back to the key itself.
TEST_F(TextsInAFolder, AKeyWithoutATextShowsTheKey) {
  test::ScopedEnv chosen("LANGUAGE", "fr");
  const BundleTexts texts(temp.path());
  EXPECT_EQ(texts.find(TextTable::kCommon, "Unknown"), std::nullopt);
  EXPECT_EQ(texts.text(TextTable::kCommon, "Unknown"), juce::String("Unknown"));
  // French has no Localizable table at all: English answers.
  EXPECT_EQ(texts.text(TextTable::kLocalizable, "Line"), juce::String("first"));
}

// With no Resources folder at all, the language is the development language and each text is its
// own key.
TEST(TextsWithoutTables, EveryKeyShowsItself) {
  const test::TempFolder empty;
  const BundleTexts texts(empty.path() + "/Missing");
  EXPECT_EQ(texts.language(), kDevelopmentLanguage);
  EXPECT_EQ(texts.text(TextTable::kLocalizable, "Quit"), juce::String("Quit"));
}

}  // namespace
}  // namespace luma::setup
