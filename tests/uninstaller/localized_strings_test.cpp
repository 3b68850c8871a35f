// The alert texts: the user's language first, then the development region,
// then the comment; and every shipped table holding every alert key.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/plist.h"
#include "tests/uninstaller/test_support.h"
#include "uninstaller/flow/app_controller.h"
#include "uninstaller/flow/localized_strings.h"

namespace luma::uninstaller {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;
using testing::TempFolder;

// Reads each shipped table as a property-list dictionary and requires every key in kAlertTextKeys
// to have a non-empty text, so a missing translation fails here and not at run time.
TEST(ShippedStrings, EveryLanguageHoldsEveryAlertKey) {
  for (const char *language : {"English", "German", "French", "Japanese"}) {
    const platform::PlistDict table = platform::readPlistDictionary(
        std::string(LUMA_UNINSTALLER_RESOURCES) + "/" + language + ".lproj/Localizable.strings");
    for (const char *key : kAlertTextKeys) {
      const auto text = table.getString(key);
      ASSERT_TRUE(text.has_value()) << language << " " << key;
      EXPECT_FALSE(text->empty()) << language << " " << key;
    }
  }
}

// A bundle whose English table has "Restart" and "OnlyEnglish", whose German
// table has "Restart" and "SameAsKey" (whose text is the key itself).
class LocalizedLookup : public ::testing::Test {
 protected:
  // The development region is English unless a test calls setRegion again. French holds only
  // Restart.
  void SetUp() override {
    bundle = folder.path() + "/Uninstaller.app";
    setRegion("English");
    table("English",
          {{"Restart", "Restart"}, {"OnlyEnglish", "English text"}, {"SameAsKey", "English same"}});
    table("German", {{"Restart", "Neu starten"}, {"SameAsKey", "SameAsKey"}});
    table("French", {{"Restart", "Redémarrer"}});
  }
  // An empty region writes an Info.plist without CFBundleDevelopmentRegion.
  void setRegion(const std::string &region) {
    platform::PlistDict info;
    if (!region.empty()) info.setString("CFBundleDevelopmentRegion", region);
    fs::create_directories(bundle + "/Contents/Resources");
    ASSERT_TRUE(platform::writePlistAtomically(bundle + "/Contents/Info.plist", info, 0644));
  }
  void table(const std::string &language,
             std::initializer_list<std::pair<const char *, const char *>> texts) {
    platform::PlistDict strings;
    for (const auto &[key, text] : texts) strings.setString(key, text);
    const std::string lproj = bundle + "/Contents/Resources/" + language + ".lproj";
    fs::create_directories(lproj);
    ASSERT_TRUE(platform::writePlistAtomically(lproj + "/Localizable.strings", strings, 0644));
  }

  TempFolder folder;
  std::string bundle;
  // All four locale variables are cleared for each test, so only the one variable a case sets
  // decides the language.
  ScopedEnvironment language{"LANGUAGE", nullptr};
  ScopedEnvironment all{"LC_ALL", nullptr};
  ScopedEnvironment messages{"LC_MESSAGES", nullptr};
  ScopedEnvironment lang{"LANG", nullptr};
};

struct LookupCase {
  const char *variable;
  const char *value;
  const char *key;
  const char *expected;
};

class LookupCases : public LocalizedLookup, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupCases, PicksTheText) {
  const LookupCase &c = GetParam();
  // Sets one variable for this case only, on top of the fixture's cleared environment.
  ScopedEnvironment chosen(c.variable, c.value);
  EXPECT_EQ(LocalizedStrings(bundle).get(c.key, "the comment"), c.expected);
}

// Traced: "it:fr:de" picks French because Italian has no table. "de_AT.UTF-8" in LANG reaches
// German. "C" and "it" fall back to the English development region.
INSTANTIATE_TEST_SUITE_P(
    Languages, LookupCases,
    ::testing::Values(LookupCase{"LANGUAGE", "de", "Restart", "Neu starten"},
                      LookupCase{"LANGUAGE", "it:fr:de", "Restart", "Redémarrer"},
                      LookupCase{"LANG", "de_AT.UTF-8", "Restart", "Neu starten"},
                      LookupCase{"LC_ALL", "C", "Restart", "Restart"},
                      LookupCase{"LANGUAGE", "it", "Restart", "Restart"},
                      // Missing in German: the development region's text.
                      LookupCase{"LANGUAGE", "de", "OnlyEnglish", "English text"},
                      // A German text equal to its key does not count.
                      LookupCase{"LANGUAGE", "de", "SameAsKey", "English same"},
                      LookupCase{"LANGUAGE", "de", "Unknown", "the comment"}));

TEST_F(LocalizedLookup, WithoutTheDevelopmentRegionFolderTheCommentIsUsed) {
  // With Italian as region and no Italian table, a key missing in German goes straight to the
  // comment. SameAsKey comes back as the German text equal to its key.
  setRegion("Italian");
  ScopedEnvironment chosen("LANGUAGE", "de");
  const LocalizedStrings strings(bundle);
  EXPECT_EQ(strings.get("Restart", "c"), "Neu starten");
  EXPECT_EQ(strings.get("OnlyEnglish", "c"), "c");
  EXPECT_EQ(strings.get("SameAsKey", "c"), "SameAsKey");
}

TEST_F(LocalizedLookup, OutsideABundleEveryTextIsItsComment) {
  ScopedEnvironment chosen("LANGUAGE", "de");
  // An empty path and a nonexistent bundle both give the comment, even with German requested.
  EXPECT_EQ(LocalizedStrings("").get("Restart", "c"), "c");
  EXPECT_EQ(LocalizedStrings(folder.path() + "/Missing.app").get("Restart", "c"), "c");
}

}  // namespace
}  // namespace luma::uninstaller
