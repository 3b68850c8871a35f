// Fuzz target for the settings file's read and rewrite path: whatever bytes
// the file holds (XML, binary or anything else), a setter's file step stores
// its value and keeps every other key exactly as it was.
#include <plist/plist.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Framework/Class/settings_file.h"
#include "platform/plist.h"

namespace {

constexpr const char *kStoredKey = "PADMode";

// A private home folder for the whole run, in memory where the machine has
// a memory file system (the rewrite's fsyncs then cost little).
void useTemporaryHome() {
  static bool ready = false;
  if (ready) return;
  char inMemory[] = "/dev/shm/luma-settings-fuzz-XXXXXX";
  char onDisk[] = "/tmp/luma-settings-fuzz-XXXXXX";
  const char *folder = mkdtemp(inMemory);
  if (folder == nullptr) folder = mkdtemp(onDisk);
  if (folder == nullptr) std::abort();
  setenv("HOME", folder, 1);
  const std::string library = std::string(folder) + "/Library";
  mkdir(library.c_str(), 0700);
  mkdir((library + "/Preferences").c_str(), 0700);
  ready = true;
}

bool writeFile(const std::string &path, const uint8_t *data, size_t size) {
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

// One value as the XML writer puts it down, so that values compare whatever
// their type.
std::string xmlOfValue(plist_t value) {
  plist_t holder = plist_new_dict();
  plist_dict_set_item(holder, "value", plist_copy(value));
  char *xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(holder, &xml, &length);
  std::string text = xml != nullptr ? std::string(xml, length) : std::string();
  plist_to_xml_free(xml);
  plist_free(holder);
  return text;
}

// Removes the copies a setter kept of files it could not read; how many.
int removeKeptCopies(const std::string &path) {
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string prefix = path.substr(folder.size() + 1) + ".unreadable-";
  int count = 0;
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr) std::abort();
  while (const dirent *entry = readdir(dir)) {
    if (std::string(entry->d_name).rfind(prefix, 0) != 0) continue;
    unlinkat(dirfd(dir), entry->d_name, 0);
    ++count;
  }
  closedir(dir);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  useTemporaryHome();
  const std::string path = luma::framework::settingsFilePath();
  if (!writeFile(path, data, size)) std::abort();

  const auto before = luma::platform::readPlistDictionaryIfValid(path);
  luma::framework::storeSettings({{kStoredKey, 1}});
  const auto after = luma::platform::readPlistDictionaryIfValid(path);
  // A file that was there but no dictionary is kept aside, once.
  if (removeKeptCopies(path) != (!before && size > 0 ? 1 : 0)) std::abort();

  // A success must mean the value is stored.
  if (!after || after->getInteger(kStoredKey) != 1) std::abort();
  if (!before) return 0;
  for (const std::string &key : before->keys()) {
    if (key == kStoredKey) continue;
    plist_t old = plist_dict_get_item(before->raw(), key.c_str());
    plist_t kept = plist_dict_get_item(after->raw(), key.c_str());
    if (kept == nullptr || xmlOfValue(old) != xmlOfValue(kept)) std::abort();
  }
  const size_t expected = before->size() + (before->has(kStoredKey) ? 0 : 1);
  if (after->size() != expected) std::abort();
  return 0;
}
