/*
 * Serves pictures from a resources folder by name, stripping a trailing ".png" or ".bmp" so that
 * both spellings share one cache entry and one PNG file. Each name's result is cached on its first
 * request, whether the image is valid or not.
 */
#include "Setup/resources/bundle_pictures.h"

namespace luma::setup {

namespace {

// "p32_mixer.png" and "p32_pldwn_check_normal.bmp" name the same pictures
// as "p32_mixer" and "p32_pldwn_check_normal".
juce::String withoutFileType(const juce::String &name) {
  for (const char *type : {".png", ".bmp"}) {
    // Both types are four characters long, so dropping four removes exactly the matched suffix.
    if (name.endsWithIgnoreCase(type)) return name.dropLastCharacters(4);
  }
  return name;
}

}  // namespace

BundlePictures::BundlePictures(juce::File resourcesFolder)
    : resources_(std::move(resourcesFolder)) {}

juce::File BundlePictures::fileOf(const juce::String &name) const {
  return resources_.getChildFile(withoutFileType(name) + ".png");
}

juce::Image BundlePictures::picture(const juce::String &name) const {
  const juce::String key = withoutFileType(name);
  if (const auto found = loaded_.find(key); found != loaded_.end()) return found->second;
  const juce::File file = fileOf(key);
  juce::Image image = file.existsAsFile() ? juce::ImageFileFormat::loadFrom(file) : juce::Image();
  // An invalid image is cached too, so a missing file is checked only once.
  loaded_.emplace(key, image);
  return image;
}

}  // namespace luma::setup
