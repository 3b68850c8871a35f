// Where the views find their pictures and texts: the bundle's Resources
// folder in the utility, small fakes in tests.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace luma::setup {

// A picture by its resource name ("p32_tab_C_on"), without the file type.
// A picture that is not there is an invalid juce::Image and draws nothing.
class PictureSource {
 public:
  virtual ~PictureSource() = default;
  virtual juce::Image picture(const juce::String &name) const = 0;
};

// The two string tables of the bundle.
enum class TextTable { kLocalizable, kCommon };

// Localised texts by key, in the language the user's settings choose.
class TextSource {
 public:
  virtual ~TextSource() = default;
  // The text of `key`, or nothing when the table has none.
  virtual std::optional<juce::String> find(TextTable table, const juce::String &key) const = 0;
  // The text of `key`, or the key itself when the table has none.
  juce::String text(TextTable table, const juce::String &key) const {
    return find(table, key).value_or(key);
  }
};

}  // namespace luma::setup
