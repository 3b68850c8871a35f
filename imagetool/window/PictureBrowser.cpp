#include "imagetool/window/PictureBrowser.h"

#include "imagetool/window/Style.h"

namespace luma::imagetool {

PictureBrowser::PictureBrowser(const juce::File &start, const juce::FileFilter *filter)
    : juce::FileBrowserComponent(
          juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, start,
          filter, nullptr) {
  // The base class filled its list of places while this class's places
  // were not yet in effect.
  resetRecentPaths();
}

void PictureBrowser::getRoots(juce::StringArray &names, juce::StringArray &paths) {
  const std::pair<const char *, juce::File::SpecialLocationType> places[] = {
      {"Home", juce::File::userHomeDirectory},
      {"Pictures", juce::File::userPicturesDirectory},
      {"Desktop", juce::File::userDesktopDirectory}};
  for (const auto &[name, location] : places) {
    const juce::File place = juce::File::getSpecialLocation(location);
    if (!place.isDirectory() || paths.contains(place.getFullPathName())) continue;
    names.add(name);
    paths.add(place.getFullPathName());
  }
  names.add("/");
  paths.add("/");
}

juce::File browseForPicture(const juce::String &title, const juce::File &start,
                            const juce::String &patterns) {
  const juce::WildcardFileFilter filter(patterns, "*", "Pictures");
  PictureBrowser browser(start, &filter);
  // No parent component: JUCE would put the dialog inside it, in place of
  // the tool's own controls.
  juce::FileChooserDialogBox dialog(title, {}, browser, false, style::kBackground);
  if (!dialog.show(620, 460)) return {};
  return browser.getSelectedFile(0);
}

}  // namespace luma::imagetool
