#include "imagetool/window/LastFileSettings.h"

#include "imagetool/window/Texts.h"

namespace luma::imagetool {

LastFileSettings::LastFileSettings() {
  juce::PropertiesFile::Options options;
  options.applicationName = text::kSettingsAppName;
  options.filenameSuffix = text::kSettingsSuffix;
  options.folderName = text::kSettingsFolder;
  options.osxLibrarySubFolder = text::kLibrarySubFolder;
  options.commonToAllUsers = false;
  options.ignoreCaseOfKeyNames = false;
  options.doNotSave = false;
  options.millisecondsBeforeSaving = 3000;
  options.storageFormat = juce::PropertiesFile::storeAsXML;
  options.processLock = nullptr;
  properties_.setStorageParameters(options);
  settings_ = properties_.getUserSettings();
}

LastFileSettings::~LastFileSettings() {
  properties_.saveIfNeeded();
  properties_.closeFiles();
}

juce::File LastFileSettings::chooserStart() const {
  if (readable()) {
    const juce::String dir = lastFile();
    if (dir.isNotEmpty() && juce::File::isAbsolutePath(dir) && juce::File(dir).exists())
      return juce::File(dir);
  }
  return juce::File::getSpecialLocation(juce::File::userPicturesDirectory);
}

void LastFileSettings::remember(const juce::File &chosen) {
  if (settings_ != nullptr) settings_->setValue(text::kLastFileKey, chosen.getFullPathName());
}

juce::String LastFileSettings::lastFile() const {
  return settings_ != nullptr ? settings_->getValue(text::kLastFileKey, "") : juce::String();
}

juce::File LastFileSettings::file() const {
  return settings_ != nullptr ? settings_->getFile() : juce::File();
}

bool LastFileSettings::readable() const {
  return settings_ != nullptr && settings_->isValidFile();
}

bool LastFileSettings::savePending() const {
  return settings_ != nullptr && settings_->needsToBeSaved();
}

}  // namespace luma::imagetool
