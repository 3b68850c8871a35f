// The user's settings file of the tool: it remembers the last opened picture,
// where the next Open starts. It lives in Veltran/LUMA-K90 under the user's
// configuration folder ($XDG_CONFIG_HOME, by default ~/.config); a file
// left in ~/Veltran/LUMA-K90 by earlier versions is taken over once.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace luma::imagetool {

class LastFileSettings {
 public:
  LastFileSettings();
  // The folder the file lives in.
  static juce::File folder();
  // Writes a pending change.
  ~LastFileSettings();

  // Where the next Open starts: the last chosen file, else the Pictures folder.
  juce::File chooserStart() const;
  // Written to the file 3 s later.
  void remember(const juce::File &chosen);
  // The path remembered last; empty when none.
  juce::String lastFile() const;

  juce::File file() const;
  // False when the file exists but cannot be read.
  bool readable() const;
  bool savePending() const;

 private:
  juce::ApplicationProperties properties_;
  juce::PropertiesFile *settings_ = nullptr;
};

}  // namespace luma::imagetool
