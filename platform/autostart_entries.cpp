/*
 * Lists the .desktop files in autostartDirectory(), keeping each file's contents and its Name, so
 * a removed entry can later be written back byte for byte. removeAutostartEntry deletes the file
 * at the listed path. restoreAutostartEntry recreates it from the saved contents only when nothing
 * has taken that name in the meantime.
 */
#include "platform/autostart_entries.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/autostart.h"
#include "platform/file_io.h"

namespace luma::platform {

namespace {

bool endsWith(const std::string &text, const std::string &suffix) {
  // The size test comes first so the start offset cannot wrap; "a" tested against ".desktop" is
  // simply false.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// An entry larger than this is not a login item anyone wrote.
constexpr off_t kMaxEntryBytes = 1 << 20;

// The unlocalised Name key of the [Desktop Entry] group.
std::string desktopEntryName(const std::string &contents) {
  std::istringstream in(contents);
  std::string line;
  bool inMainGroup = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inMainGroup = line == "[Desktop Entry]";
    } else if (inMainGroup && line.rfind("Name", 0) == 0) {
      const auto equals = line.find('=');
      if (equals == std::string::npos) continue;
      std::string key = line.substr(0, equals);
      while (!key.empty() && key.back() == ' ') key.pop_back();
      if (key != "Name") continue;
      std::string value = line.substr(equals + 1);
      value.erase(0, value.find_first_not_of(' '));
      return value;
    }
  }
  return {};
}

}  // namespace

std::vector<AutostartEntry> listAutostartEntries() {
  const std::string folder = autostartDirectory();
  std::vector<AutostartEntry> entries;
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr) return entries;
  // readdir yields names in no fixed order, hence the sort below; "." and ".." fail the suffix
  // test.
  while (const dirent *item = readdir(dir)) {
    const std::string file = item->d_name;
    if (!endsWith(file, ".desktop")) continue;
    const std::string path = folder + "/" + file;
    // A file that cannot be read still becomes an entry, with empty contents and an empty name.
    std::string contents = readWholeFile(path, kMaxEntryBytes).value_or("");
    std::string name = desktopEntryName(contents);
    entries.push_back({path, std::move(name), std::move(contents)});
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const AutostartEntry &a, const AutostartEntry &b) { return a.path < b.path; });
  return entries;
}

bool removeAutostartEntry(const AutostartEntry &entry) {
  return std::remove(entry.path.c_str()) == 0;
}

bool restoreAutostartEntry(const AutostartEntry &entry) {
  // O_EXCL makes the open fail when the path exists again, so a newer file is never overwritten.
  const int fd = open(entry.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = writeAll(fd, entry.contents.data(), entry.contents.size());
  return close(fd) == 0 && written;
}

}  // namespace luma::platform
