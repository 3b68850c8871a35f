// The shipped string tables: every key the window and its views draw has a
// text in every language, formats keep their one "%@", and every language
// holds the same keys as English so none falls back unnoticed.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/plist.h"

namespace luma::setup {
namespace {

// Every check below runs over these four folders of the built resources. English is also the
// reference that the key-set test compares against.
constexpr const char *kLanguages[] = {"English", "German", "French", "Japanese"};

// Labels of the preferences page, drawn from either table.
const std::vector<std::string> kPreferenceKeys = {
    "4BeatButton",          "4BeatCaution",     "4BeatCheckButton", "PadModeOpt",
    "PadModeCheckBtn",      "PadModeCheckBtn2", "CrossFaderRange",  "OperationCrossfader",
    "OperationCrossfader2", "SelectTimeMode",   "TimeElapsed",      "TimeRemain",
    "HotCueCntDwnBtn",      "RpmButtonMode",    "RpmInstant",       "RpmLongPress",
    "SlowSpeedStabilizerOn"};

// Keys the Localizable table must hold: the listed ones plus the preference labels appended at the
// end.
std::vector<std::string> localizableKeys() {
  std::vector<std::string> keys = {"About",
                                   "Services",
                                   "Hide",
                                   "ShowAll",
                                   "Quit",
                                   "Hardware",
                                   "NotInstall",
                                   "Package",
                                   "Version",
                                   "Utility",
                                   "Framework",
                                   "Firm",
                                   "WARNING_MIXER_OUT",
                                   "WARNING_OUT",
                                   "WARNING_IN",
                                   "FXTabString1",
                                   "FXTabString2",
                                   "FXTabString2_2",
                                   "FXTabHold",
                                   "FXTabHold2",
                                   "FXTabSmoothing",
                                   "FXTabSmoothing2",
                                   "FXSaveMassage",
                                   "SAVEBTN",
                                   "DJLogoBtn",
                                   "BANK A",
                                   "BANK B",
                                   "CANCEL"};
  // The same preference labels also go into commonKeys, so each must have a text in both tables of
  // every language.
  keys.insert(keys.end(), kPreferenceKeys.begin(), kPreferenceKeys.end());
  return keys;
}

// Keys the common table must hold.
std::vector<std::string> commonKeys() {
  std::vector<std::string> keys = {"Input",
                                   "Output",
                                   "FX",
                                   "Pref",
                                   "About",
                                   "Not Set",
                                   "Connected",
                                   "NotConnected",
                                   "PC Output",
                                   "MIXER Input",
                                   "PC Input",
                                   "MIXER Output",
                                   "USB Level",
                                   "DECK 3_OUT",
                                   "DECK 4_OUT",
                                   "DECK 5_OUT",
                                   "FXFilter",
                                   "FXBeatEffect",
                                   "Q5Mode",
                                   "SMOOTHING",
                                   "BkA",
                                   "BkB",
                                   "Copyright",
                                   "VirtualDeckMode",
                                   "SlowSpeedStabilizer",
                                   "DJLogoMode"};
  // Adds three keys per number, 21 in all. For n = 3 these are "DECK 3", "USB3" and "CH 3", with a
  // space only in the first and last.
  for (int n = 1; n <= 7; ++n) {
    keys.push_back("DECK " + std::to_string(n));
    keys.push_back("USB" + std::to_string(n));
    keys.push_back("CH " + std::to_string(n));
  }
  // The switch positions that are drawn: below 9 and 17 to 24.
  for (int s = 0; s <= 24; ++s) {
    // Keeps SW0 to SW8 and SW17 to SW24, which is 17 keys; SW9 to SW16 are not required.
    if (s < 9 || s >= 17) keys.push_back("SW" + std::to_string(s));
  }
  keys.insert(keys.end(), kPreferenceKeys.begin(), kPreferenceKeys.end());
  return keys;
}

// Reads <language>.lproj/<name>.strings from the built resources folder.
platform::PlistDict table(const std::string &language, const std::string &name) {
  return platform::readPlistDictionary(std::string(LUMA_SETUP_BUILD_RESOURCES) + "/" + language +
                                       ".lproj/" + name + ".strings");
}

// Requires each key in each language to be present and non-empty. A missing key stops this helper
// at once through ASSERT, while an empty text is only recorded, so every empty one gets reported.
void expectTexts(const std::string &tableName, const std::vector<std::string> &keys) {
  for (const char *language : kLanguages) {
    const platform::PlistDict texts = table(language, tableName);
    for (const std::string &key : keys) {
      const auto text = texts.getString(key);
      ASSERT_TRUE(text.has_value()) << language << " " << tableName << " " << key;
      EXPECT_FALSE(text->empty()) << language << " " << tableName << " " << key;
    }
  }
}

TEST(ShippedTexts, EveryLocalizableKeyHasATextInEveryLanguage) {
  expectTexts("Localizable", localizableKeys());
}

TEST(ShippedTexts, EveryCommonKeyHasATextInEveryLanguage) {
  expectTexts("common", commonKeys());
}

// Each of these formats must take the display name exactly once.
TEST(ShippedTexts, FormatsTakeTheDisplayNameOnce) {
  for (const char *language : kLanguages) {
    const platform::PlistDict texts = table(language, "Localizable");
    for (const char *key : {"About", "Hide", "Quit", "Hardware", "Version"}) {
      // value_or turns a missing key into an empty text, which the %@ check below then reports.
      const std::string text = texts.getString(key).value_or("");
      const auto first = text.find("%@");
      EXPECT_NE(first, std::string::npos) << language << " " << key;
      // Looks for any '%' after the first "%@": "Quit %@" passes and "%@ %@" fails. When "%@" is
      // missing, first + 1 wraps to 0, so the search covers the whole text.
      EXPECT_EQ(text.find('%', first + 1), std::string::npos) << language << " " << key;
    }
  }
}

// Comparing key sets catches keys a language adds as well as ones it lacks. English is in the list
// too, so it is compared with itself.
TEST(ShippedTexts, EveryLanguageHoldsTheKeysOfEnglish) {
  for (const char *name : {"Localizable", "common"}) {
    const std::vector<std::string> english = table("English", name).keys();
    const std::set<std::string> englishKeys(english.begin(), english.end());
    for (const char *language : kLanguages) {
      const std::vector<std::string> keys = table(language, name).keys();
      EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), englishKeys)
          << language << " " << name;
    }
  }
}

}  // namespace
}  // namespace luma::setup
