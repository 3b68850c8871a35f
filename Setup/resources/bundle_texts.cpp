/*
 * Loads the user's language tables once at construction and, when that language differs, the
 * development language's tables too. find searches the user's tables first and falls back to the
 * development ones.
 */
#include "Setup/resources/bundle_texts.h"

#include "common/language/user_language.h"
#include "platform/plist.h"

namespace luma::setup {

namespace {

std::map<juce::String, juce::String> readTable(const std::string &path) {
  std::map<juce::String, juce::String> table;
  const platform::PlistDict strings = platform::readPlistDictionary(path);
  for (const std::string &key : strings.keys()) {
    // Only string values are kept; entries of any other type are skipped.
    if (const auto text = strings.getString(key)) {
      table.emplace(juce::String::fromUTF8(key.c_str()), juce::String::fromUTF8(text->c_str()));
    }
  }
  return table;
}

}  // namespace

BundleTexts::BundleTexts(const std::string &resourcesFolder, const std::string &developmentLanguage)
    : language_(common::userLanguageFolder(resourcesFolder).value_or(developmentLanguage)),
      user_(load(resourcesFolder, language_)),
      development_(language_ == developmentLanguage ? Tables{}
                                                    : load(resourcesFolder, developmentLanguage)) {}

BundleTexts::Tables BundleTexts::load(const std::string &resourcesFolder,
                                      const std::string &language) {
  const std::string folder = common::lprojPath(resourcesFolder, language);
  return {readTable(folder + "/Localizable.strings"), readTable(folder + "/common.strings")};
}

std::optional<juce::String> BundleTexts::find(TextTable table, const juce::String &key) const {
  for (const Tables *tables : {&user_, &development_}) {
    const Table &texts = tables->of(table);
    if (const auto found = texts.find(key); found != texts.end()) {
      // An empty text in the first table holding the key ends the search with no result; it does
      // not fall through to the development language.
      if (found->second.isEmpty()) return std::nullopt;
      return found->second;
    }
  }
  return std::nullopt;
}

}  // namespace luma::setup
