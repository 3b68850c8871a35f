#include "imagetool/window/LastFileSettings.h"

#include "imagetool/window/Texts.h"
#include "platform/paths.h"

namespace luma::imagetool {
namespace {

juce::String settingsFileName() {
  return juce::String(text::kSettingsAppName) + text::kSettingsSuffix;
}

// The folder the tool used before its file moved under the configuration
// folder: JUCE's place for a properties file with that folder name.
juce::File earlierSettingsFile() {
  return juce::File(juce::String::fromUTF8(platform::homeDirectory().c_str()))
      .getChildFile(text::kSettingsFolder)
      .getChildFile(settingsFileName());
}

// A file left at the earlier place is read once: copied to the new place
// when nothing is there yet.
void takeOverEarlierFile(const juce::File &settingsFile) {
  const juce::File earlier = earlierSettingsFile();
  if (settingsFile.exists() || !earlier.existsAsFile()) return;
  if (settingsFile.getParentDirectory().createDirectory().wasOk()) earlier.copyFileTo(settingsFile);
}

}  // namespace

juce::File LastFileSettings::folder() {
  return juce::File(juce::String::fromUTF8(platform::userConfigDirectory().c_str()))
      .getChildFile(text::kSettingsFolder);
}

LastFileSettings::LastFileSettings() {
  juce::PropertiesFile::Options options;
  options.applicationName = text::kSettingsAppName;
  options.filenameSuffix = text::kSettingsSuffix;
  // An absolute folder: JUCE's own choice on Linux is a visible folder in
  // the home folder.
  options.folderName = folder().getFullPathName();
  options.osxLibrarySubFolder = text::kLibrarySubFolder;
  options.commonToAllUsers = false;
  options.ignoreCaseOfKeyNames = false;
  options.doNotSave = false;
  options.millisecondsBeforeSaving = 3000;
  options.storageFormat = juce::PropertiesFile::storeAsXML;
  options.processLock = nullptr;
  takeOverEarlierFile(folder().getChildFile(settingsFileName()));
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
