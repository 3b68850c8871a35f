// The programs' own writes of the settings file: a file they could not
// read as a dictionary is kept aside before their new file replaces it.
#include "common/program_settings.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/captured_log.h"
#include "tests/support/temp_folder.h"

namespace luma::common {
namespace {

std::string fileText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> keptCopies(const std::string &folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("settings.plist.unreadable-", 0) == 0) names.push_back(name);
  }
  return names;
}

// As the agent's launch flag, the window state and the command line's
// import write it: read (nothing usable), add a key, write.
TEST(ProgramSettings, AWriterKeepsAFileItCouldNotReadBeforeReplacingIt) {
  const struct {
    const char *name;
    std::string content;
    bool kept;
  } cases[] = {
      {"one unescaped &",
       "<plist version=\"1.0\"><dict><key>posx</key><string>a & b</string></dict></plist>", true},
      {"number root", "<plist version=\"1.0\"><integer>5</integer></plist>", true},
      {"empty", "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    test::TempFolder folder;
    const std::string path = folder / "Preferences/settings.plist";
    test::writeFile(path, c.content);
    ASSERT_FALSE(readSettingsDictionary(path).has_value());
    platform::PlistDict settings;
    settings.setBool("launch", true);
    test::CapturedLog log;
    ASSERT_TRUE(writeSettings(path, settings));
    EXPECT_TRUE(launchRequested(path));
    const std::vector<std::string> copies = keptCopies(folder / "Preferences");
    ASSERT_EQ(copies.size(), c.kept ? 1u : 0u);
    if (!c.kept) continue;
    EXPECT_EQ(fileText(folder / ("Preferences/" + copies[0])), c.content);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(copies[0]), std::string::npos) << log.lines[0];
  }
}

}  // namespace
}  // namespace luma::common
