// The user's session login items as they are: the XDG autostart entries in
// autostartDirectory(), read back and removed one by one.
#pragma once

#include <string>
#include <vector>

namespace luma::platform {

struct AutostartEntry {
  std::string path;  // the .desktop file
  std::string name;  // its Name in the [Desktop Entry] group ("" when absent)
  std::string contents;  // the file as it was listed, to put it back
};

// A snapshot of the folder's *.desktop files, sorted by path.
std::vector<AutostartEntry> listAutostartEntries();

// Deletes the entry's file. False when it could not be deleted.
bool removeAutostartEntry(const AutostartEntry &entry);

// Writes a removed entry's file back as it was listed. False when it could
// not be written, or when a file of that name is there again.
bool restoreAutostartEntry(const AutostartEntry &entry);

}  // namespace luma::platform
