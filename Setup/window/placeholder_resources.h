// Stand-in picture and text sources used until the bundle's generated
// artwork and string tables are read: no pictures at all, and every text
// shown as its key. Replace with the bundle's sources.
#pragma once

#include "Setup/views/resources.h"

namespace luma::setup {

class PlaceholderPictureSource : public PictureSource {
 public:
  juce::Image picture(const juce::String &) const override { return {}; }
};

class PlaceholderTextSource : public TextSource {
 public:
  std::optional<juce::String> find(TextTable, const juce::String &) const override {
    return std::nullopt;
  }
};

}  // namespace luma::setup
