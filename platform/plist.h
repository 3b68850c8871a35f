// Property-list files on libplist: a small owning dictionary type, whole-file
// reads (XML or binary) and atomic XML rewrites.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include <plist/plist.h>

namespace luma::platform {

// Owns one libplist dictionary node.
class PlistDict {
 public:
  PlistDict();                        // empty dictionary
  explicit PlistDict(plist_t adopt);  // takes ownership; non-dictionary → empty
  PlistDict(const PlistDict &other);
  PlistDict(PlistDict &&other) noexcept;
  PlistDict &operator=(PlistDict other) noexcept;
  ~PlistDict();

  bool has(const std::string &key) const;
  std::vector<std::string> keys() const;
  size_t size() const;

  // Typed reads: empty when the key is missing or holds another type.
  // getInteger also accepts booleans (as 0/1), as the stored settings do;
  // getBool accepts integers (non-zero is true) and getReal integers.
  std::optional<int64_t> getInteger(const std::string &key) const;
  std::optional<std::string> getString(const std::string &key) const;
  std::optional<bool> getBool(const std::string &key) const;
  std::optional<double> getReal(const std::string &key) const;

  // True when `key` holds exactly this integer, so that setting it would
  // leave the dictionary and its XML text as they are (value >= 0).
  bool holdsInteger(const std::string &key, int64_t value) const;

  void setInteger(const std::string &key, int64_t value);
  void setString(const std::string &key, const std::string &value);
  void setBool(const std::string &key, bool value);
  void setReal(const std::string &key, double value);
  void remove(const std::string &key);

  plist_t raw() const { return node_; }

 private:
  plist_t node_;
};

// Files larger than this are not read: they read as empty, and the
// writers never replace them (what was read would lose every key).
inline constexpr off_t kMaxPlistFileSize = 16 * 1024 * 1024;

// Whether the file at `path` (through a symbolic link) is over that cap.
bool plistFileTooLarge(const std::string &path);

// A dictionary from a file's whole text, XML or binary; empty when the text
// is empty, malformed or not a dictionary.
std::optional<PlistDict> parsePlistDictionary(const std::string &text);

// Reads a whole file, XML or binary. A missing, unreadable, malformed or
// non-dictionary file reads as an empty dictionary.
PlistDict readPlistDictionary(const std::string &path);
// The same read, telling a missing, empty, unreadable, malformed or
// non-dictionary file (empty result) from a real dictionary.
std::optional<PlistDict> readPlistDictionaryIfValid(const std::string &path);

// Writes the dictionary as XML to a temporary file in the same folder,
// fsyncs it and renames it over `path`, so readers see the old or the new
// file, never a partial one. The new file gets exactly `mode` (the umask
// does not apply). Returns false (and leaves the old file untouched) on any
// failure; an existing file over the size cap is never replaced (logged).
// A symbolic link stays a link: its final target is rewritten, with the
// temporary file in the target's folder. Temporary files that writers killed
// in the middle of a rewrite left there are removed first (never one whose
// writer still runs).
bool writePlistAtomically(const std::string &path, const PlistDict &dict, unsigned mode = 0600);

// For a writer about to replace the file at `path` (through symbolic links)
// with a dictionary of its own: when the file there is not empty but cannot
// be read as a dictionary (a property list of another kind, broken XML or
// binary, bytes this user may not read), keeps it beside itself as
// "<file>.unreadable-<YYYYMMDD-HHMMSS>[-n]", never over an earlier copy,
// and logs one line naming the copy. A missing or empty file needs no copy.
// False when such a file could not be kept: the writer must not replace it.
bool keepUnreadablePlist(const std::string &path);

// The XML text writePlistAtomically writes for `dict`; empty when libplist
// produced none.
std::string plistXmlText(const PlistDict &dict);
// The same rewrite with that text already made.
bool writePlistXmlAtomically(const std::string &path, const std::string &xml, unsigned mode = 0600);

}  // namespace luma::platform
