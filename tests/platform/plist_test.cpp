// Property-list reads (XML and binary), typed access and atomic rewrites.
#include "platform/plist.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/binary_plist.h"
#include "tests/support/captured_log.h"
#include "tests/support/temp_folder.h"

namespace luma::platform {
namespace {

using luma::test::TempFolder;

// Binary mode writes NUL bytes and binary property lists unchanged.
void writeText(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file as bytes, so tests can compare it with what was written before.
std::string readText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Serializes through libplist itself, so two dictionaries can be compared as whole documents,
// nesting and key order included.
std::string xmlOf(const PlistDict &dict) {
  char *xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(dict.raw(), &xml, &length);
  std::string text(xml, length);
  plist_to_xml_free(xml);
  return text;
}

// Dot files are listed too, which is how left-over temporary files are seen; the order is
// unspecified, so callers sort when they expect more than one entry.
std::vector<std::string> folderEntries(const std::string &folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Eight top-level keys: integers that are small, negative and beyond 32 bits, an escaped string
// with a non-ASCII letter, both booleans, a real, and a nested dictionary holding an array.
constexpr const char *kSettingsXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Output0</key>
	<integer>5</integer>
	<key>Negative</key>
	<integer>-3</integer>
	<key>Large</key>
	<integer>4294967296</integer>
	<key>deviceSerial</key>
	<string>A&lt;1&gt; &amp; ü</string>
	<key>launch</key>
	<true/>
	<key>quiet</key>
	<false/>
	<key>Ratio</key>
	<real>0.25</real>
	<key>Nested</key>
	<dict>
		<key>Inner</key>
		<integer>7</integer>
		<key>List</key>
		<array>
			<string>a</string>
			<integer>2</integer>
		</array>
	</dict>
</dict>
</plist>
)";

void expectSettingsValues(const PlistDict &dict) {
  EXPECT_EQ(dict.size(), 8u);
  EXPECT_EQ(dict.getInteger("Output0"), 5);
  EXPECT_EQ(dict.getInteger("Negative"), -3);
  EXPECT_EQ(dict.getInteger("Large"), int64_t{4294967296});
  // The escapes are undone, and the umlaut comes back as its two UTF-8 bytes.
  EXPECT_EQ(dict.getString("deviceSerial"), "A<1> & \xC3\xBC");
  EXPECT_EQ(dict.getBool("launch"), true);
  EXPECT_EQ(dict.getBool("quiet"), false);
  EXPECT_EQ(dict.getReal("Ratio"), 0.25);
  // The nested dictionary is checked through libplist calls on raw().
  const plist_t nested = plist_dict_get_item(dict.raw(), "Nested");
  ASSERT_NE(nested, nullptr);
  ASSERT_EQ(plist_get_node_type(nested), PLIST_DICT);
  EXPECT_EQ(plist_array_get_size(plist_dict_get_item(nested, "List")), 2u);
}

TEST(PlistRead, XmlFileGivesEveryValue) {
  TempFolder folder;
  writeText(folder / "settings.plist", kSettingsXml);
  expectSettingsValues(readPlistDictionary(folder / "settings.plist"));
}

// The same document converted by libplist to the binary format must give the same values.
TEST(PlistRead, BinaryFileGivesEveryValue) {
  TempFolder folder;
  plist_t parsed = nullptr;
  plist_from_xml(kSettingsXml, static_cast<uint32_t>(strlen(kSettingsXml)), &parsed);
  char *binary = nullptr;
  uint32_t length = 0;
  plist_to_bin(parsed, &binary, &length);
  plist_free(parsed);
  writeText(folder / "settings.plist", std::string(binary, length));
  plist_to_bin_free(binary);
  expectSettingsValues(readPlistDictionary(folder / "settings.plist"));
}

// A binary file may name a key twice; the read keeps one entry per key,
// the last, so that a rewrite replaces the value every later read sees.
TEST(PlistRead, AKeyNamedTwiceKeepsItsLastValue) {
  TempFolder folder;
  const std::string path = folder / "settings.plist";
  // The helper writes a binary dictionary in which PADMode appears twice, with 3 and then 4.
  writeText(path,
            luma::test::binaryPlistDictionary({{"PADMode", 3}, {"Other", 7}, {"PADMode", 4}}));
  PlistDict dict = readPlistDictionary(path);
  // Two entries, not three: the duplicate collapses to its last value, 4.
  EXPECT_EQ(dict.size(), 2u);
  EXPECT_EQ(dict.getInteger("PADMode"), 4);
  EXPECT_EQ(dict.getInteger("Other"), 7);
  dict.setInteger("PADMode", 1);
  ASSERT_TRUE(writePlistAtomically(path, dict));
  // After the rewrite only the new value 1 is left to be read.
  EXPECT_EQ(readPlistDictionary(path).getInteger("PADMode"), 1);
}

// NUL bytes inside keys or strings made libplist abort or read past the end
// of a text when the dictionary was listed, copied or written. Such a file
// reads without them, and its other values survive a rewrite.
TEST(PlistRead, NulBytesInTextsAreHarmless) {
  // Each case is either a binary key with a NUL inside it or an XML key or string with one; every
  // case also holds Other = 7, which must survive.
  const std::string xmlHead =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
  const struct {
    const char *what;
    std::string file;
  } cases[] = {
      {"binary key",
       luma::test::binaryPlistDictionary({{std::string("PAD\0Mode", 8), 3}, {"Other", 7}})},
      {"XML string", xmlHead + "<key>Name</key><string>xy" + std::string(1, '\0') +
                         "zw</string><key>Other</key><integer>7</integer></dict></plist>"},
      {"XML key",
       xmlHead + "<key>P" + std::string(1, '\0') +
           "Q</key><integer>3</integer><key>Other</key><integer>7</integer></dict></plist>"},
  };
  for (const auto &c : cases) {
    TempFolder folder;
    const std::string path = folder / "settings.plist";
    writeText(path, c.file);
    const PlistDict read = readPlistDictionary(path);
    // No key handed out may contain a NUL.
    for (const std::string &key : read.keys())
      EXPECT_EQ(key.find('\0'), std::string::npos) << c.what;
    // Copying and writing are where the NUL bytes used to cause trouble, so both are exercised.
    PlistDict copy = read;
    copy.setInteger("PADMode", 1);
    ASSERT_TRUE(writePlistAtomically(path, copy)) << c.what;
    const PlistDict reread = readPlistDictionary(path);
    EXPECT_EQ(reread.getInteger("Other"), 7) << c.what;
    EXPECT_EQ(reread.getInteger("PADMode"), 1) << c.what;
  }
  TempFolder folder;
  writeText(folder / "settings.plist", cases[1].file);
  // The string keeps its text on both sides of the NUL: "xy" and "zw" become "xyzw".
  EXPECT_EQ(readPlistDictionary(folder / "settings.plist").getString("Name"), "xyzw");
}

TEST(PlistRead, TypedReadsRefuseOtherTypes) {
  TempFolder folder;
  writeText(folder / "settings.plist", kSettingsXml);
  const PlistDict dict = readPlistDictionary(folder / "settings.plist");
  // Each typed getter returns nullopt for a value of another type, a nested dictionary, or a
  // missing key.
  EXPECT_EQ(dict.getInteger("deviceSerial"), std::nullopt);
  EXPECT_EQ(dict.getInteger("Ratio"), std::nullopt);
  EXPECT_EQ(dict.getInteger("Nested"), std::nullopt);
  EXPECT_EQ(dict.getString("Output0"), std::nullopt);
  EXPECT_EQ(dict.getBool("deviceSerial"), std::nullopt);
  EXPECT_EQ(dict.getReal("deviceSerial"), std::nullopt);
  EXPECT_EQ(dict.getInteger("Missing"), std::nullopt);
  // Flags are read either way: booleans as integers, 0/1 as booleans.
  EXPECT_EQ(dict.getInteger("launch"), 1);
  EXPECT_EQ(dict.getInteger("quiet"), 0);
  EXPECT_EQ(dict.getBool("Output0"), true);
  // An integer also reads as a real: 5 gives 5.0.
  EXPECT_EQ(dict.getReal("Output0"), 5.0);
}

TEST(PlistRead, UnusableFilesReadAsEmpty) {
  TempFolder folder;
  const std::string arrayRoot =
      "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1"
      "</integer></array></plist>";
  const std::string full = kSettingsXml;
  const struct {
    const char *name;
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"garbage", "this is not a property list\n"},
      {"truncated xml", full.substr(0, full.size() / 2)},
      {"truncated binary", std::string("bplist00\xd1\x01\x02", 11)},
      {"array root", arrayRoot},
      {"string root", "<plist version=\"1.0\"><string>x</string></plist>"},
  };
  for (const auto &c : cases) {
    writeText(folder / "file.plist", c.content);
    EXPECT_EQ(readPlistDictionary(folder / "file.plist").size(), 0u) << c.name;
  }
  EXPECT_EQ(readPlistDictionary(folder / "missing.plist").size(), 0u);
  // Passing a folder as the path also reads as empty.
  EXPECT_EQ(readPlistDictionary(folder.path()).size(), 0u) << "a folder";
}

TEST(PlistDictionary, SetReplaceRemoveAndCopy) {
  PlistDict dict;
  dict.setInteger("MaxLevel", 3);
  // A second set replaces the value instead of adding a second entry.
  dict.setInteger("MaxLevel", 1);
  dict.setString("appConnected", "none");
  dict.setBool("launch", true);
  dict.remove("launch");
  // Removing a key that is not there has no effect.
  dict.remove("never there");
  PlistDict copy = dict;
  // The copy is independent: changing it leaves dict at 1.
  copy.setInteger("MaxLevel", 2);
  EXPECT_EQ(dict.getInteger("MaxLevel"), 1);
  EXPECT_EQ(copy.getInteger("MaxLevel"), 2);
  EXPECT_EQ(dict.keys(), (std::vector<std::string>{"MaxLevel", "appConnected"}));
  PlistDict moved = std::move(copy);
  EXPECT_EQ(moved.size(), 2u);
  // A node that is not a dictionary gives an empty PlistDict.
  EXPECT_EQ(PlistDict(plist_new_string("not a dictionary")).size(), 0u);
}

TEST(PlistWrite, RoundTripKeepsEveryValueAndNesting) {
  TempFolder folder;
  writeText(folder / "in.plist", kSettingsXml);
  const PlistDict original = readPlistDictionary(folder / "in.plist");
  ASSERT_TRUE(writePlistAtomically(folder / "out.plist", original));
  const PlistDict reread = readPlistDictionary(folder / "out.plist");
  expectSettingsValues(reread);
  // The rewritten file matches the original key for key, including the nesting.
  EXPECT_EQ(xmlOf(reread), xmlOf(original));
  // Whatever the input format, writes produce XML.
  EXPECT_EQ(readText(folder / "out.plist").rfind("<?xml", 0), 0u) << "written as XML";
}

TEST(PlistWrite, RewriteKeepsOtherKeysAndSetsTheMode) {
  TempFolder folder;
  const std::string path = folder / "settings.plist";
  writeText(path, kSettingsXml);
  // Each rewrite sets exactly the given mode; the 07777 mask also catches stray setuid, setgid or
  // sticky bits.
  for (unsigned mode : {0600u, 0644u, 0640u}) {
    PlistDict dict = readPlistDictionary(path);
    dict.setInteger("MaxLevel", mode);
    ASSERT_TRUE(writePlistAtomically(path, dict, mode));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
  }
  const PlistDict result = readPlistDictionary(path);
  // The last round stored 0640, octal for 416.
  EXPECT_EQ(result.getInteger("MaxLevel"), 0640);
  EXPECT_EQ(result.getInteger("Output0"), 5);
  // Nine keys: the eight original ones plus MaxLevel.
  EXPECT_EQ(result.size(), 9u);
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"settings.plist"})
      << "no temporary file left behind";
}

TEST(PlistWrite, UnusableFolderFailsCleanly) {
  TempFolder folder;
  writeText(folder / "file", "a file where a folder is expected");
  PlistDict dict;
  dict.setInteger("Output0", 1);
  // A missing folder and a file standing where the folder should be both make the write fail.
  EXPECT_FALSE(writePlistAtomically(folder / "no-such-folder/x.plist", dict));
  EXPECT_FALSE(writePlistAtomically(folder / "file/x.plist", dict));
  // The file in the way is left untouched.
  EXPECT_EQ(readText(folder / "file"), "a file where a folder is expected");
}

// A valid file over the reader's size cap reads as empty; replacing it
// with what was read would lose every key, so the write is refused.
TEST(PlistWrite, AFileOverTheSizeCapIsNeverReplaced) {
  TempFolder folder;
  const std::string path = folder / "settings.plist";
  PlistDict big;
  // A 17 MiB string puts the file over the reader's size cap while it is still valid.
  big.setString("Padding", std::string(17 * 1024 * 1024, 'p'));
  big.setInteger("Output0", 5);
  ASSERT_TRUE(writePlistAtomically(path, big));
  const auto sizeBefore = std::filesystem::file_size(path);
  luma::test::CapturedLog log;
  PlistDict small;
  small.setInteger("Output1", 2);
  // Refused: the file that is too large to read stays as it was, no temporary file is left, and
  // exactly one log line says why.
  EXPECT_FALSE(writePlistAtomically(path, small));
  EXPECT_EQ(std::filesystem::file_size(path), sizeBefore);
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"settings.plist"});
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("too large"), std::string::npos) << log.lines[0];
}

// A settings file kept as a symbolic link (relative, absolute, a chain of
// links, or one whose target does not exist yet) stays a link: the write
// goes to its final target, atomically, in the target's folder.
TEST(PlistWrite, ALinkIsWrittenThroughAndStaysALink) {
  TempFolder folder;
  std::filesystem::create_directories(folder / "dotfiles");
  const struct {
    const char *name;
    std::vector<std::pair<std::string, std::string>> links;  // link, target
    bool targetExists;
  } cases[] = {
      {"relative", {{"a.plist", "dotfiles/a.plist"}}, true},
      {"absolute chain",
       {{"b.plist", folder / "b2.plist"}, {"b2.plist", folder / "dotfiles/b.plist"}},
       true},
      {"dangling", {{"c.plist", "dotfiles/c.plist"}}, false},
  };
  for (const auto &c : cases) {
    // The final target is always dotfiles/<name of the first link>, e.g. b.plist → b2.plist →
    // dotfiles/b.plist.
    const std::string target = folder / ("dotfiles/" + c.links.front().first);
    if (c.targetExists) writeText(target, kSettingsXml);
    for (const auto &[link, to] : c.links) std::filesystem::create_symlink(to, folder / link);
    const std::string path = folder / c.links.front().first;
    // A dangling link reads as empty, so its target gets only Output0.
    PlistDict dict = readPlistDictionary(path);
    dict.setInteger("Output0", 9);
    ASSERT_TRUE(writePlistAtomically(path, dict)) << c.name;
    // Every link in the chain must still be a link after the write.
    for (const auto &[link, to] : c.links)
      EXPECT_TRUE(std::filesystem::is_symlink(folder / link)) << c.name << " " << link;
    EXPECT_EQ(readPlistDictionary(target).getInteger("Output0"), 9) << c.name;
    // Eight keys where the target existed, one where the write created it.
    EXPECT_EQ(readPlistDictionary(target).size(), c.targetExists ? 8u : 1u) << c.name;
  }
  // Only the three targets remain, so each temporary file was made beside its target and then
  // replaced or removed.
  std::vector<std::string> names = folderEntries(folder / "dotfiles");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.plist", "b.plist", "c.plist"}))
      << "no temporary file left behind";
}

// A write removes the temporary files (named with their writer's process
// id) of writers that no longer run, and never one of a running writer or
// another file.
TEST(PlistWrite, TemporaryFilesOfDeadWritersAreRemoved) {
  TempFolder folder;
  const std::string path = folder / "settings.plist";
  writeText(path, kSettingsXml);
  // A child that has already been reaped supplies a process id that no longer runs.
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
  // This child waits in pause() until it is killed, so its id stays in use during the write.
  const pid_t running = fork();
  if (running == 0) {
    pause();
    _exit(0);
  }
  // The names follow the pattern .settings.plist.<pid>.<suffix>; .other.plist.1.abcdef belongs to
  // another file and must be left.
  const std::string deadTemp = ".settings.plist." + std::to_string(dead) + ".a1b2c3";
  const std::string runningTemp = ".settings.plist." + std::to_string(running) + ".d4e5f6";
  for (const std::string &name : {deadTemp, runningTemp, std::string(".other.plist.1.abcdef")})
    writeText(folder / name, "partial");
  PlistDict dict = readPlistDictionary(path);
  dict.setInteger("Output0", 6);
  const bool written = writePlistAtomically(path, dict);
  // The running child is killed before the ASSERT, so it never outlives a failed check.
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  ASSERT_TRUE(written);
  std::vector<std::string> names = folderEntries(folder.path());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{".other.plist.1.abcdef", runningTemp, "settings.plist"}));
}

// A write that fails half-way (here: the file size limit) leaves the old
// file as it was and no temporary file. Runs in a child, which owns the limit.
TEST(PlistWrite, FailedWriteLeavesTheOldFile) {
  TempFolder folder;
  const std::string path = folder / "settings.plist";
  writeText(path, kSettingsXml);
  const pid_t child = fork();
  if (child == 0) {
    // With SIGXFSZ ignored, going over the limit makes the write call fail instead of killing the
    // child.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{512, 512};
    // The 512-byte limit is set after the file already exists; the 4096-character serial makes the
    // new file go over it.
    setrlimit(RLIMIT_FSIZE, &limit);
    PlistDict big = readPlistDictionary(path);
    big.setString("deviceSerial", std::string(4096, 'x'));
    // Exit status 0 means writePlistAtomically reported the failure.
    _exit(writePlistAtomically(path, big) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
  // The old file is byte for byte the same and no temporary file is left.
  EXPECT_EQ(readText(path), kSettingsXml);
  EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"settings.plist"});
}

// A writer killed at any moment leaves the old or the new file, whole.
// The writer spends most of its time inside the write, and it is killed
// at many different moments.
TEST(PlistWrite, KilledWriterNeverLeavesAPartialFile) {
  TempFolder folder;
  const std::string path = folder / "settings.plist";
  // 2000 keys of 200 characters make each write large, so a kill most likely lands inside one.
  constexpr int kKeys = 2000;
  PlistDict dict;
  for (int key = 0; key < kKeys; ++key) {
    dict.setString("Key" + std::to_string(key), std::string(200, 'v'));
  }
  dict.setInteger("Generation", -1);
  ASSERT_TRUE(writePlistAtomically(path, dict));
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    if (child == 0) {
      // The loop never ends; only the SIGKILL below stops the child.
      for (int generation = 0;; ++generation) {
        dict.setInteger("Generation", generation);
        writePlistAtomically(path, dict);
      }
    }
    // The delay grows by 731 µs per round, from 2000 µs in round 0 to 15889 µs in round 19, so the
    // kills fall at different points of a write.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + 731 * round));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Whatever generation was last completed, the file must hold all 2001 keys.
    ASSERT_EQ(readPlistDictionary(path).size(), static_cast<size_t>(kKeys + 1))
        << "round " << round;
  }
}

// ---- Keeping a file no writer could read before it is replaced -----------

std::vector<std::string> unreadableCopies(const std::string &folder) {
  // Copies are named settings.plist.unreadable-<something>; sorting makes the result comparable.
  std::vector<std::string> names;
  for (const std::string &name : folderEntries(folder))
    if (name.rfind("settings.plist.unreadable-", 0) == 0) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PlistKeep, AFileThatIsNoDictionaryIsKeptBesideItself) {
  std::string damagedBinary = luma::test::binaryPlistDictionary({{"Output0", 1}, {"posx", 9}});
  // Cutting the last 10 bytes damages the trailer of the binary file.
  damagedBinary.resize(damagedBinary.size() - 10);  // the trailer cut short
  const std::string full = kSettingsXml;
  std::string unescapedAmpersand = full;
  // A single bare & makes the otherwise valid XML unreadable.
  unescapedAmpersand.replace(unescapedAmpersand.find("&amp;"), 5, "&");
  const struct {
    const char *name;
    std::string content;
  } cases[] = {
      {"array root",
       "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array>"
       "</plist>"},
      {"string root", "<plist version=\"1.0\"><string>x</string></plist>"},
      {"number root", "<plist version=\"1.0\"><integer>5</integer></plist>"},
      {"one unescaped &", unescapedAmpersand},
      {"damaged binary", damagedBinary},
      {"not a property list", "posx = 120\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder / "settings.plist";
    writeText(path, c.content);
    // Guards the case itself: it must read as empty, or the test would prove nothing.
    ASSERT_EQ(readPlistDictionary(path).size(), 0u) << "the case must be unreadable";
    luma::test::CapturedLog log;
    // Succeeds with exactly one copy of the same bytes, leaves the original in place, and writes
    // one log line naming the copy.
    EXPECT_TRUE(keepUnreadablePlist(path));
    const std::vector<std::string> copies = unreadableCopies(folder.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readText(folder / copies[0]), c.content);
    EXPECT_EQ(readText(path), c.content) << "the file itself is left for the writer";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(copies[0]), std::string::npos) << log.lines[0];
  }
}

// A missing file, an empty file and any readable dictionary need no copy: the call still succeeds,
// with no copy and no log line.
TEST(PlistKeep, MissingEmptyAndDictionaryFilesNeedNoCopy) {
  const struct {
    const char *name;
    std::optional<std::string> content;  // none: no file
  } cases[] = {
      {"missing", std::nullopt},
      {"empty", ""},
      {"empty dictionary", "<plist version=\"1.0\"><dict/></plist>"},
      {"XML dictionary", kSettingsXml},
      {"binary dictionary", luma::test::binaryPlistDictionary({{"Output0", 1}})},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder / "settings.plist";
    if (c.content) writeText(path, *c.content);
    luma::test::CapturedLog log;
    EXPECT_TRUE(keepUnreadablePlist(path));
    EXPECT_TRUE(unreadableCopies(folder.path()).empty());
    EXPECT_TRUE(log.lines.empty());
  }
}

// Each broken state of the file gets its own copy, however fast they
// follow each other; a copy is never overwritten. A link's target is kept
// beside the target.
TEST(PlistKeep, AnEarlierCopyIsNeverOverwritten) {
  // Three broken states, each followed at once by a good write, must leave three separate copies.
  TempFolder folder;
  std::filesystem::create_directories(folder / "dotfiles");
  std::filesystem::create_symlink("dotfiles/settings.plist", folder / "settings.plist");
  const std::string target = folder / "dotfiles/settings.plist";
  const std::vector<std::string> states = {"first <broken", "second <broken", "third <broken"};
  for (const std::string &state : states) {
    writeText(target, state);
    // The call goes through the link, yet the copies appear in dotfiles beside the target, as the
    // listing below expects.
    ASSERT_TRUE(keepUnreadablePlist(folder / "settings.plist"));
    PlistDict fresh;
    fresh.setInteger("Output0", 1);
    ASSERT_TRUE(writePlistAtomically(folder / "settings.plist", fresh));
  }
  std::vector<std::string> kept;
  for (const std::string &name : unreadableCopies(folder / "dotfiles"))
    kept.push_back(readText(folder / ("dotfiles/" + name)));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first <broken", "second <broken", "third <broken"}));
  // The good writes in between kept the settings file a link.
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "settings.plist"));
}

}  // namespace
}  // namespace luma::platform
