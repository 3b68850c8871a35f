// The utility's pictures from a bundle's Resources folder: "<name>.png",
// each file read once, at its first use.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>

#include "Setup/views/resources.h"

namespace luma::setup {

class BundlePictures : public PictureSource {
 public:
  explicit BundlePictures(juce::File resourcesFolder);

  // `name` may carry the file type the views name ("p32_mixer.png"); every
  // picture, the "bmp" check mark included, is read from its PNG file. A
  // missing or unreadable file is an invalid Image, remembered as well.
  juce::Image picture(const juce::String &name) const override;

  // The file a picture name is read from.
  juce::File fileOf(const juce::String &name) const;

 private:
  juce::File resources_;
  mutable std::map<juce::String, juce::Image> loaded_;
};

}  // namespace luma::setup
