// The one report kept for later in the settings file: the keys
// "deviceVersion", "deviceSerial", "appConnected", "dateConnected" and
// "doesSend" (0 waiting, 1 sent). Written as a whole-file atomic rewrite
// without the lock file; other keys of the file are kept.
#pragma once

#include <optional>
#include <string>

#include "agent/usage/usage_types.h"

namespace luma::agent::usage {

// "$HOME/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist".
std::string settingsFilePath();

class OfflineSlot {
 public:
  explicit OfflineSlot(std::string path = settingsFilePath());

  // Stores `report` as waiting, replacing what the slot held. False when the
  // file cannot be written.
  bool save(const SendInfo &report);

  // The report waiting to be sent. Empty when there is no file, no slot, the
  // slot was sent, or it lacks one of its four texts (such a slot is left
  // alone).
  std::optional<SaveInfo> waiting() const;

  // Marks the slot sent, keeping its texts.
  bool markSent();

 private:
  std::string path_;
};

}  // namespace luma::agent::usage
