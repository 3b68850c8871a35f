// JUCE draws a text in one font family, without falling back per character,
// so texts in Japanese need a family that holds their characters.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace luma::common {

// Whether `text` holds characters beyond the Latin, Greek and Cyrillic ones
// every desktop font has (CJK, kana and their punctuation).
inline bool needsJapaneseFont(const juce::String &text) {
  for (const juce::juce_wchar c : text) {
    if (c >= 0x2E80) return true;
  }
  return false;
}

// The first installed family with Japanese characters, the preferred
// first; empty when none is installed.
inline juce::String installedJapaneseFamily() {
  static const char *const kFamilies[] = {"Noto Sans CJK JP", "IPAPGothic", "IPAGothic",
                                          "TakaoPGothic",     "VL PGothic", "Droid Sans Fallback"};
  const juce::StringArray installed = juce::Font::findAllTypefaceNames();
  for (const char *family : kFamilies) {
    if (installed.contains(family)) return family;
  }
  return {};
}

}  // namespace luma::common
