// The first start: the settings file, the autostart entry, and the paths
// they are formed from.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

#include "agent/login_item.h"
#include "common/program_bundle.h"
#include "common/program_settings.h"
#include "platform/autostart.h"
#include "tests/support/case_names.h"
#include "tests/support/temp_folder.h"

namespace luma::agent {
namespace {

using luma::test::TempFolder;

struct CutCase {
  std::string argv0;
  std::optional<std::string> bundle;
};

class BundleCutTest : public ::testing::TestWithParam<CutCase> {};

// Each row expects argv0 with its last three components (Contents, MacOS and the executable name)
// cut off. For example, "x/A.app/Contents/MacOS/a" gives "x/A.app". A path with fewer than three
// slashes gives nullopt ("agent", "Contents/MacOS/a", ""). So does a path with nothing before the
// third slash from the end ("/Contents/MacOS/a").
TEST_P(BundleCutTest, CutsAtTheThirdSlashFromTheEnd) {
  EXPECT_EQ(common::bundlePathOfExecutable(GetParam().argv0), GetParam().bundle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BundleCutTest,
    ::testing::Values(
        CutCase{"/opt/luma-k90/Applications/Veltran/LUMA-K90/LUMA-K90 AutoLauncher.app/Contents/"
                "MacOS/LUMA-K90 AutoLauncher",
                "/opt/luma-k90/Applications/Veltran/LUMA-K90/LUMA-K90 AutoLauncher.app"},
        CutCase{"A.app/Contents/MacOS/a", "A.app"}, CutCase{"Contents/MacOS/a", std::nullopt},
        CutCase{"x/A.app/Contents/MacOS/a", "x/A.app"}, CutCase{"/Contents/MacOS/a", std::nullopt},
        CutCase{"agent", std::nullopt}, CutCase{"", std::nullopt}),
    luma::test::CaseNumber());

// One row: an executable path and the exact Exec= value expected for it in a desktop entry.
struct ExecCase {
  std::string executable;
  std::string value;
};

class ExecValueTest : public ::testing::TestWithParam<ExecCase> {};

// The rows show the rules. The whole path goes inside double quotes, and a space needs nothing
// more. Each "$", double quote and backslash gets two backslash characters put before it, so one
// backslash becomes four. A "%" is doubled.
TEST_P(ExecValueTest, QuotesAndEscapes) {
  EXPECT_EQ(platform::desktopExecValue(GetParam().executable), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExecValueTest,
                         ::testing::Values(ExecCase{"/a b/c", R"("/a b/c")"},
                                           ExecCase{"/a$b", R"("/a\\$b")"},
                                           ExecCase{"/a\"b", R"("/a\\"b")"},
                                           ExecCase{"/a\\b", R"("/a\\\\b")"},
                                           ExecCase{"/100%", R"("/100%%")"}),
                         luma::test::CaseNumber());

// The fixture redirects XDG_CONFIG_HOME into a temporary home so autostart entries land in a
// folder the test can inspect. It also builds a fake bundle there: an Info.plist and a stub
// executable.
class FirstStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The third argument 1 overwrites any value already set. TearDown unsets the variable rather
    // than restoring an earlier value.
    setenv("XDG_CONFIG_HOME", (home_.path() + "/config").c_str(), 1);
    const std::string macos = bundle_ + "/Contents/MacOS";
    std::filesystem::create_directories(macos);
    // The plist names the bundle executable. WritesOnlyLoginItemAndTheAutostartEntry expects this
    // same string in the entry's Name= line.
    std::ofstream(bundle_ + "/Contents/Info.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>CFBundleExecutable</key><string>LUMA-K90 AutoLauncher</string></dict></plist>";
    // The executable only has to exist; its content is a bare shell line.
    std::ofstream(executable_) << "#!/bin/sh\n";
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

  // The entry file is named after kAutostartId and sits under the redirected config folder.
  std::string entryPath() const {
    return home_.path() + "/config/autostart/" + kAutostartId + ".desktop";
  }
  // Returns the whole entry file, or an empty string if it was never written.
  std::string entryText() const {
    std::ifstream in(entryPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Members are initialised in declaration order. home_ must come first because the three paths
  // below are built from its path, and executable_ from bundle_.
  TempFolder home_;
  std::string settings_ = home_.path() + "/Library/Preferences/settings.plist";
  std::string bundle_ = home_.path() + "/root/LUMA-K90 AutoLauncher.app";
  std::string executable_ = bundle_ + "/Contents/MacOS/LUMA-K90 AutoLauncher";
};

// A missing file and a property list whose root is an array both count as a first start. After
// writeSettings stores an empty dictionary it no longer does, so the presence of a dictionary
// decides, not its contents.
TEST_F(FirstStartTest, MissingOrNonDictionaryFileIsAFirstStart) {
  EXPECT_TRUE(isFirstStart(settings_));
  std::filesystem::create_directories(home_.path() + "/Library/Preferences");
  std::ofstream(settings_) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>";
  EXPECT_TRUE(isFirstStart(settings_));
  platform::PlistDict empty;
  ASSERT_TRUE(common::writeSettings(settings_, empty));
  EXPECT_FALSE(isFirstStart(settings_));
}

TEST_F(FirstStartTest, WritesOnlyLoginItemAndTheAutostartEntry) {
  std::filesystem::create_directories(home_.path() + "/Library/Preferences");
  // The file starts as garbage. The checks below expect it to be replaced by a dictionary holding
  // exactly one key, loginitem = 1.
  std::ofstream(settings_) << "not a property list";
  installLoginItem(settings_, executable_);

  const std::optional<platform::PlistDict> settings = common::readSettingsDictionary(settings_);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->keys(), std::vector<std::string>{"loginitem"});
  EXPECT_EQ(settings->getInteger("loginitem"), 1);
  struct stat info {};
  ASSERT_EQ(stat(settings_.c_str(), &info), 0);
  // Masking with 0777 drops the file-type bits and keeps only the permission bits, which must be
  // owner read/write.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const std::string text = entryText();
  EXPECT_NE(text.find("\nName=LUMA-K90 AutoLauncher\n"), std::string::npos) << text;
  // The Exec line carries the executable path in quotes, matching desktopExecValue for a path with
  // only spaces.
  EXPECT_NE(text.find("\nExec=\"" + executable_ + "\"\n"), std::string::npos) << text;
}

TEST_F(FirstStartTest, ShortArgv0InstallsNoEntry) {
  // "AutoLauncher" has no slashes, so no bundle path can be cut from it and no entry is expected.
  // The loginitem flag must still be written, even though this test never creates the Preferences
  // folder first.
  installLoginItem(settings_, "AutoLauncher");
  EXPECT_FALSE(std::filesystem::exists(entryPath()));
  EXPECT_EQ(common::readSettingsDictionary(settings_)->getInteger("loginitem"), 1);
}

}  // namespace
}  // namespace luma::agent
