// Property-list dictionaries on libplist, whole-file reads and atomic
// rewrites (temporary file, fsync, rename).
#include "platform/plist.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <unordered_set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/log.h"

namespace luma::platform {

namespace {

plist_t adoptDictionary(plist_t node) {
  if (node != nullptr && plist_get_node_type(node) == PLIST_DICT) return node;
  if (node != nullptr) plist_free(node);
  return plist_new_dict();
}

// A binary file may name a key twice: libplist keeps both entries, finds
// the first and replaces only one, so a write could be shadowed. Rebuilds
// such a dictionary with one entry per key, the last one's value.
plist_t withUniqueKeys(plist_t dict) {
  std::vector<std::pair<std::string, plist_t>> items;
  std::unordered_set<std::string> names;
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(dict, &iter);
  if (iter == nullptr) return dict;
  for (;;) {
    char *key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(dict, iter, &key, &value);
    if (key == nullptr) break;
    names.insert(key);
    items.emplace_back(key, value);
    free(key);
  }
  free(iter);
  if (names.size() == items.size()) return dict;
  plist_t unique = plist_new_dict();
  for (const auto &[key, value] : items)
    plist_dict_set_item(unique, key.c_str(), plist_copy(value));
  plist_free(dict);
  return unique;
}

// libplist's readers take NUL bytes inside keys and strings (raw in XML
// text, or from a binary file's strings), and its own accessors then abort
// on an assertion or read past the end of the text. XML has no place for a
// NUL, so the bytes are dropped from XML text before parsing; a binary
// file's tree is parsed, written as XML (where such texts keep their NULs)
// and parsed again the same way.
plist_t parseXml(const std::string &xml) {
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  return node;
}

// Copies the text only in the rare case that it holds a NUL.
plist_t parseXmlWithoutNul(const std::string &xml) {
  if (xml.find('\0') == std::string::npos) return parseXml(xml);
  std::string clean = xml;
  std::erase(clean, '\0');
  return parseXml(clean);
}

plist_t parsePlist(const std::string &data) {
  if (data.rfind("bplist", 0) != 0) return parseXmlWithoutNul(data);
  plist_t binary = nullptr;
  plist_from_bin(data.data(), static_cast<uint32_t>(data.size()), &binary);
  if (binary == nullptr) return nullptr;
  char *xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(binary, &xml, &length);
  plist_free(binary);
  if (xml == nullptr) return nullptr;
  std::string text(xml, length);
  plist_to_xml_free(xml);
  return parseXmlWithoutNul(text);
}

std::string baseNameOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write to `path` must replace: `path` itself, or the final
// target of the symbolic links it names (a relative target is relative to
// its link's folder). The link stays a link, as dotfile managers keep
// settings files. Empty when the links loop or go too deep.
std::string writeTarget(const std::string &path) {
  constexpr int kMaxLinks = 40;
  std::string current = path;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = readlink(current.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<size_t>(length) >= target.size()) return {};
    target.resize(static_cast<size_t>(length));
    current = target.front() == '/' ? target : parentFolder(current) + "/" + target;
  }
  return {};
}

// Makes the rename itself durable. Some file systems refuse fsync on a
// folder; the new file is in place either way, so that is not a failure.
void syncFolder(const std::string &folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Temporary files are named ".<file name>.<writer's process id>.XXXXXX",
// so that one a killed writer left behind can be told from one in use.
std::string temporaryPrefix(const std::string &path) {
  return "." + baseNameOf(path) + ".";
}

// The writer's process id in a temporary file's name; 0 when the name is
// not one of this file's temporary files.
pid_t writerOfTemporary(const std::string &name, const std::string &prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string rest = name.substr(prefix.size());
  const size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string::npos || rest.size() - dot - 1 != 6) return 0;
  pid_t pid = 0;
  for (size_t i = 0; i < dot; ++i) {
    if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (rest[i] - '0');
  }
  return pid;
}

bool processRuns(pid_t pid) {
  return kill(pid, 0) == 0 || errno != ESRCH;
}

// Removes the temporary files of `path` whose writers no longer run (a
// writer killed in the middle of a rewrite leaves a whole copy behind).
// A running writer's file, this process's own included, is left alone.
void removeDeadWritersTemporaries(const std::string &path) {
  const std::string folder = parentFolder(path);
  const std::string prefix = temporaryPrefix(path);
  DIR *dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent *entry = readdir(dir)) {
    const pid_t writer = writerOfTemporary(entry->d_name, prefix);
    if (writer > 0 && writer != getpid() && !processRuns(writer)) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
}

// Writes `data` into a new temporary file beside `path`, synced and with
// `mode`. Returns the temporary file's path, or empty (and nothing left
// behind) on failure.
std::string writeTemporaryFile(const std::string &path, const std::string &data, unsigned mode) {
  std::string temp =
      parentFolder(path) + "/" + temporaryPrefix(path) + std::to_string(getpid()) + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return {};
  const bool ok = writeAll(fd, data.data(), data.size()) &&
                  fchmod(fd, static_cast<mode_t>(mode & 07777)) == 0 && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (ok && closed) return temp;
  unlink(temp.c_str());
  return {};
}

// "<path>.unreadable-<local date and time>", with "-2", "-3", ... when
// that name is taken.
std::string unreadableCopyName(const std::string &path, int attempt) {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char date[32];
  strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
  std::string name = path + ".unreadable-" + date;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name;
}

// Writes `data` into a new file `name` (mode 0600); false when it exists
// or cannot be written whole (nothing is left behind then).
bool writeNewFile(const std::string &name, const std::string &data) {
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = writeAll(fd, data.data(), data.size()) && fsync(fd) == 0;
  if (close(fd) == 0 && ok) return true;
  unlink(name.c_str());
  return false;
}

// Keeps the file at `path` under a free copy name: a second link to it
// where the file system has them (the file itself, whatever its mode),
// else a copy of `text` when it could be read. The copy's name; empty on
// failure.
std::string keepBeside(const std::string &path, const std::optional<std::string> &text) {
  constexpr int kAttempts = 100;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    const std::string name = unreadableCopyName(path, attempt);
    if (link(path.c_str(), name.c_str()) == 0) return name;
    if (errno == EEXIST) continue;
    if (!text) return {};
    if (writeNewFile(name, *text)) return name;
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

PlistDict::PlistDict() : node_(plist_new_dict()) {}

PlistDict::PlistDict(plist_t adopt) : node_(adoptDictionary(adopt)) {}

PlistDict::PlistDict(const PlistDict &other) : node_(plist_copy(other.node_)) {}

PlistDict::PlistDict(PlistDict &&other) noexcept
    : node_(std::exchange(other.node_, plist_new_dict())) {}

PlistDict &PlistDict::operator=(PlistDict other) noexcept {
  std::swap(node_, other.node_);
  return *this;
}

PlistDict::~PlistDict() {
  plist_free(node_);
}

bool PlistDict::has(const std::string &key) const {
  return plist_dict_get_item(node_, key.c_str()) != nullptr;
}

std::vector<std::string> PlistDict::keys() const {
  std::vector<std::string> result;
  plist_dict_iter iter = nullptr;
  plist_dict_new_iter(node_, &iter);
  if (iter == nullptr) return result;
  for (;;) {
    char *key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(node_, iter, &key, &value);
    if (key == nullptr) break;
    result.emplace_back(key);
    free(key);
  }
  free(iter);
  return result;
}

size_t PlistDict::size() const {
  return plist_dict_get_size(node_);
}

std::optional<int64_t> PlistDict::getInteger(const std::string &key) const {
  const plist_t item = plist_dict_get_item(node_, key.c_str());
  if (item == nullptr) return std::nullopt;
  switch (plist_get_node_type(item)) {
    case PLIST_UINT: {
      uint64_t value = 0;
      plist_get_uint_val(item, &value);
      // libplist keeps negative integers as their two's complement.
      return static_cast<int64_t>(value);
    }
    case PLIST_BOOLEAN: {
      uint8_t value = 0;
      plist_get_bool_val(item, &value);
      return value ? 1 : 0;
    }
    default:
      return std::nullopt;
  }
}

std::optional<std::string> PlistDict::getString(const std::string &key) const {
  const plist_t item = plist_dict_get_item(node_, key.c_str());
  if (item == nullptr || plist_get_node_type(item) != PLIST_STRING) {
    return std::nullopt;
  }
  uint64_t length = 0;
  const char *text = plist_get_string_ptr(item, &length);
  if (text == nullptr) return std::string();
  return std::string(text, length);
}

std::optional<bool> PlistDict::getBool(const std::string &key) const {
  const plist_t item = plist_dict_get_item(node_, key.c_str());
  if (item == nullptr) return std::nullopt;
  if (plist_get_node_type(item) == PLIST_UINT) {
    // A flag another writer stored as 0/1 reads as a boolean too.
    uint64_t value = 0;
    plist_get_uint_val(item, &value);
    return value != 0;
  }
  if (plist_get_node_type(item) != PLIST_BOOLEAN) return std::nullopt;
  uint8_t value = 0;
  plist_get_bool_val(item, &value);
  return value != 0;
}

std::optional<double> PlistDict::getReal(const std::string &key) const {
  const plist_t item = plist_dict_get_item(node_, key.c_str());
  if (item == nullptr) return std::nullopt;
  if (plist_get_node_type(item) == PLIST_UINT) {
    return static_cast<double>(*getInteger(key));
  }
  if (plist_get_node_type(item) != PLIST_REAL) return std::nullopt;
  double value = 0;
  plist_get_real_val(item, &value);
  return value;
}

bool PlistDict::holdsInteger(const std::string &key, int64_t value) const {
  const plist_t item = plist_dict_get_item(node_, key.c_str());
  if (value < 0 || item == nullptr || plist_get_node_type(item) != PLIST_UINT) return false;
  uint64_t stored = 0;
  plist_get_uint_val(item, &stored);
  return stored == static_cast<uint64_t>(value);
}

void PlistDict::setInteger(const std::string &key, int64_t value) {
  plist_dict_set_item(node_, key.c_str(), plist_new_uint(static_cast<uint64_t>(value)));
}

void PlistDict::setString(const std::string &key, const std::string &value) {
  plist_dict_set_item(node_, key.c_str(), plist_new_string(value.c_str()));
}

void PlistDict::setBool(const std::string &key, bool value) {
  plist_dict_set_item(node_, key.c_str(), plist_new_bool(value ? 1 : 0));
}

void PlistDict::setReal(const std::string &key, double value) {
  plist_dict_set_item(node_, key.c_str(), plist_new_real(value));
}

void PlistDict::remove(const std::string &key) {
  if (has(key)) plist_dict_remove_item(node_, key.c_str());
}

bool plistFileTooLarge(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && info.st_size > kMaxPlistFileSize;
}

std::optional<PlistDict> parsePlistDictionary(const std::string &text) {
  if (text.empty()) return std::nullopt;
  plist_t node = parsePlist(text);
  if (node == nullptr) return std::nullopt;
  if (plist_get_node_type(node) != PLIST_DICT) {
    plist_free(node);
    return std::nullopt;
  }
  return PlistDict(withUniqueKeys(node));
}

std::optional<PlistDict> readPlistDictionaryIfValid(const std::string &path) {
  const std::optional<std::string> data = readWholeFile(path, kMaxPlistFileSize);
  if (!data) return std::nullopt;
  return parsePlistDictionary(*data);
}

PlistDict readPlistDictionary(const std::string &path) {
  return readPlistDictionaryIfValid(path).value_or(PlistDict());
}

bool keepUnreadablePlist(const std::string &linkOrPath) {
  const std::string path = writeTarget(linkOrPath);
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size == 0 || info.st_size > kMaxPlistFileSize) {
    return true;  // nothing there, or a file no writer replaces
  }
  const std::optional<std::string> text = readWholeFile(path, kMaxPlistFileSize);
  if (text && (text->empty() || parsePlistDictionary(*text))) return true;
  const std::string copy = keepBeside(path, text);
  if (copy.empty()) {
    logf("%s cannot be read as settings and could not be kept; not replaced", path.c_str());
    return false;
  }
  logf("%s could not be read as settings; kept as %s", path.c_str(), copy.c_str());
  return true;
}

std::string plistXmlText(const PlistDict &dict) {
  char *xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(dict.raw(), &xml, &length);
  if (xml == nullptr) return {};
  std::string text(xml, length);
  plist_to_xml_free(xml);
  return text;
}

bool writePlistAtomically(const std::string &linkOrPath, const PlistDict &dict, unsigned mode) {
  return writePlistXmlAtomically(linkOrPath, plistXmlText(dict), mode);
}

bool writePlistXmlAtomically(const std::string &linkOrPath, const std::string &xml, unsigned mode) {
  const std::string path = writeTarget(linkOrPath);
  if (path.empty()) return false;
  if (plistFileTooLarge(path)) {
    logf("%s is too large to be a settings file (over %lld bytes); not replaced", path.c_str(),
         static_cast<long long>(kMaxPlistFileSize));
    return false;
  }
  if (xml.empty()) return false;
  removeDeadWritersTemporaries(path);
  const std::string temp = writeTemporaryFile(path, xml, mode);
  if (temp.empty()) return false;
  if (rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  syncFolder(parentFolder(path));
  return true;
}

}  // namespace luma::platform
