// The utility's texts: the string tables "Localizable.strings" and
// "common.strings" (XML property lists) in the <language>.lproj folders of a
// bundle's Resources, read once. The language is the user's (the package's
// rule in common/language), else the development language.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>

#include "Setup/views/resources.h"

namespace luma::setup {

inline constexpr const char *kDevelopmentLanguage = "English";

class BundleTexts : public TextSource {
 public:
  explicit BundleTexts(const std::string &resourcesFolder,
                       const std::string &developmentLanguage = kDevelopmentLanguage);

  // The user's table decides when it holds the key: its text, or nothing
  // when that text is empty (a language may leave an optional line out).
  // A key the user's table lacks takes the development language's text.
  std::optional<juce::String> find(TextTable table, const juce::String &key) const override;

  // The language folder chosen (without ".lproj").
  const std::string &language() const { return language_; }

 private:
  using Table = std::map<juce::String, juce::String>;
  struct Tables {
    Table localizable;
    Table common;
    const Table &of(TextTable table) const {
      return table == TextTable::kLocalizable ? localizable : common;
    }
  };
  static Tables load(const std::string &resourcesFolder, const std::string &language);

  std::string language_;
  Tables user_;
  Tables development_;
};

}  // namespace luma::setup
