// JUCE's own file browser, for desktops without zenity or kdialog: a dialog
// window of its own over the tool's window (not inside it), offering the
// usual places (Home, Pictures, Desktop) besides the file system's root.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace luma::imagetool {

class PictureBrowser : public juce::FileBrowserComponent {
 public:
  PictureBrowser(const juce::File &start, const juce::FileFilter *filter);
  void getRoots(juce::StringArray &names, juce::StringArray &paths) override;
};

// Runs the browser modally in its own dialog window; the chosen picture, or
// no file when the user cancelled.
juce::File browseForPicture(const juce::String &title, const juce::File &start,
                            const juce::String &patterns);

}  // namespace luma::imagetool
