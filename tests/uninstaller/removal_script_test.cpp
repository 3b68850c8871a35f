// The installed removal script against a whole install: `cmake --install`
// of the build into a temporary DESTDIR, with the system places (desktop
// entries, autostart entry, command links, manual pages) staged there too,
// then the script that landed in the uninstaller's bundle. The user's HOME is the package root
// itself, so the settings file shares the Library folder with the package's pieces.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/admin_runner.h"
#include "platform/process.h"
#include "tests/uninstaller/test_support.h"

namespace luma::uninstaller {
namespace {

namespace fs = std::filesystem;
using platform::AdminRunResult;
using testing::ScopedEnvironment;
using testing::TempFolder;
using Outcome = AdminRunResult::Outcome;

constexpr const char *kSettingsFile = "Library/Preferences/com.veltronic.LUMA-K90autosetup.plist";
constexpr const char *kScript =
    "Applications/Veltran/LUMA-K90/Uninstaller.app/Contents/Resources/Uninstaller.sh";

class InstalledPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(destdir.path().empty());
    {
      ScopedEnvironment staging("DESTDIR", destdir.path().c_str());
      for (const std::vector<std::string> &install :
           {std::vector<std::string>{LUMA_CMAKE_COMMAND, "--install", LUMA_BINARY_DIR},
            std::vector<std::string>{LUMA_CMAKE_COMMAND, "--install", LUMA_BINARY_DIR,
                                     "--component", "system"}}) {
        const auto run = platform::runAndCapture(install);
        ASSERT_TRUE(run.has_value());
        ASSERT_EQ(run->exitStatus, 0) << run->standardOutput;
      }
    }
    root = destdir.path() + LUMA_INSTALL_PREFIX;
    installed = testing::treeOf(destdir.path());
    ASSERT_TRUE(fs::is_regular_file(root + "/" + kScript));
    testing::writeFile(root + "/" + kSettingsFile, "<plist version=\"1.0\"><dict/></plist>\n");
  }

  // What is left under DESTDIR besides the folders down to the root.
  std::set<std::string> leftUnderRoot() const {
    std::set<std::string> left;
    for (const std::string &entry : testing::treeOf(destdir.path())) {
      const std::string path = "/" + entry;
      const bool aboveRoot =
          path.back() == '/' &&
          std::string(LUMA_INSTALL_PREFIX + std::string("/")).rfind(path, 0) == 0;
      if (!aboveRoot) left.insert(entry);
    }
    return left;
  }
  static std::set<std::string> linesOf(const std::string &text) {
    std::set<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
  }
  std::string underDestdir(const std::string &path) const {
    return fs::relative(path, destdir.path()).string();
  }
  std::set<std::string> onlyTheSettingsFile() const {
    const std::string prefix = underDestdir(root);
    return {prefix + "/Library/", prefix + "/Library/Preferences/", prefix + "/" + kSettingsFile};
  }

  TempFolder destdir;
  TempFolder bin;
  std::string root;
  std::set<std::string> installed;
};

TEST_F(InstalledPackage, TheScriptRemovesEverythingButTheSettingsFile) {
  // The install really laid down the pieces the script has to find.
  const std::string prefix = underDestdir(root);
  for (const char *piece :
       {"/Applications/Veltran/LUMA-K90/LUMA-K90 AutoLauncher.app/",
        "/Library/Frameworks/LUMA-K90Setup.framework/",
        "/Library/Extensions/LUMA-K90 USBAudio.kext/",
        "/private/var/db/receipts/com.veltronic.LUMA-K90.pkg.plist",
        "/share/applications/luma-k90-uninstaller.desktop", "/bin/luma-k90-info", "/bin/luma-k90",
        "/share/man/man1/luma-k90.1", "/share/bash-completion/completions/luma-k90"}) {
    EXPECT_TRUE(installed.count(prefix + piece)) << piece;
  }
  for (const char *place : {"usr/share/applications/luma-k90-uninstaller.desktop",
                            "usr/share/icons/hicolor/scalable/apps/luma-k90-uninstaller.svg",
                            "etc/xdg/autostart/com.veltronic.LUMA-K90.AutoLauncher.desktop",
                            "usr/bin/luma-k90-info", "usr/share/man/man1/luma-k90-info.1.gz"}) {
    EXPECT_TRUE(installed.count(place)) << place;
  }
  const AdminRunResult result = platform::PkexecRunner(false).run({root + "/" + kScript});
  EXPECT_EQ(result.outcome, Outcome::kExited);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(leftUnderRoot(), onlyTheSettingsFile());
  // The settings file's folder keeps the package root's Library folder.
  EXPECT_EQ(result.output, "kept " + root + "/Library/Preferences\n");
}

// A file of the user's among the programs stays, with its folders, and is
// named; the package's own files around it go.
TEST_F(InstalledPackage, AFileOfTheUsersStaysAndIsNamed) {
  const std::string setlist = root + "/Applications/Veltran/LUMA-K90/my setlist.txt";
  testing::writeFile(setlist, "1. intro\n");
  const AdminRunResult result = platform::PkexecRunner(false).run({root + "/" + kScript});
  EXPECT_EQ(result.outcome, Outcome::kExited);
  EXPECT_EQ(result.exitCode, 0);
  std::set<std::string> expected = onlyTheSettingsFile();
  const std::string prefix = underDestdir(root);
  for (const char *entry : {"/Applications/", "/Applications/Veltran/",
                            "/Applications/Veltran/LUMA-K90/",
                            "/Applications/Veltran/LUMA-K90/my setlist.txt"}) {
    expected.insert(prefix + entry);
  }
  EXPECT_EQ(leftUnderRoot(), expected);
  EXPECT_EQ(linesOf(result.output),
            (std::set<std::string>{"kept " + setlist, "kept " + root + "/Library/Preferences"}));
}

// A file of the package that cannot be deleted is named and makes the run a
// failure (4); the rest of the package goes, and the folders that hold the
// file are not named as someone else's.
TEST_F(InstalledPackage, AFileThatCannotBeDeletedIsNamed) {
  const std::string locked =
      root + "/Applications/Veltran/LUMA-K90/LUMA-K90 Setup.app/Contents/Info.plist";
  ASSERT_TRUE(fs::is_regular_file(locked));
  const testing::UndeletableFile lock(locked);
  if (!lock.locked()) GTEST_SKIP() << "no way to make a file undeletable here";
  const AdminRunResult result = platform::PkexecRunner(false).run({root + "/" + kScript});
  EXPECT_EQ(result.outcome, Outcome::kExited);
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_EQ(linesOf(result.output),
            (std::set<std::string>{"left " + locked, "kept " + root + "/Library/Preferences"}));
  EXPECT_TRUE(fs::exists(locked));
  EXPECT_FALSE(fs::exists(root +
                          "/Applications/Veltran/LUMA-K90/LUMA-K90 Setup.app/Contents/MacOS/"
                          "LUMA-K90 Setup"));
  EXPECT_FALSE(fs::exists(root + "/Library/Frameworks"));
}

// The pkexec path with a stand-in pkexec on PATH that runs the program.
TEST_F(InstalledPackage, ThroughPkexecTheSameIsRemoved) {
  const std::string record = bin.path() + "/calls";
  testing::writeFile(bin.path() + "/pkexec",
                     "#!/bin/sh\necho \"$@\" >> '" + record + "'\nexec \"$@\"\n", 0755);
  ScopedEnvironment path("PATH", (bin.path() + ":/usr/bin:/bin").c_str());
  const AdminRunResult result = platform::PkexecRunner(true).run({root + "/" + kScript});
  EXPECT_EQ(result.outcome, Outcome::kExited);
  EXPECT_EQ(result.exitCode, 0);
  std::ifstream calls(record);
  std::string line;
  ASSERT_TRUE(std::getline(calls, line));
  EXPECT_EQ(line, root + "/" + kScript);
  EXPECT_EQ(leftUnderRoot(), onlyTheSettingsFile());
}

TEST_F(InstalledPackage, ARefusedAuthorisationRemovesNothing) {
  testing::writeFile(bin.path() + "/pkexec", "#!/bin/sh\nexit 126\n", 0755);
  ScopedEnvironment path("PATH", (bin.path() + ":/usr/bin:/bin").c_str());
  EXPECT_EQ(platform::PkexecRunner(true).run({root + "/" + kScript}).outcome, Outcome::kRefused);
  std::set<std::string> expected = installed;
  for (const std::string &entry : onlyTheSettingsFile()) expected.insert(entry);
  EXPECT_EQ(testing::treeOf(destdir.path()), expected);
}

// When dpkg names a package that owns the script, the package manager
// removes it (stand-ins for dpkg-query and apt-get on PATH) and the script
// removes nothing itself; apt-get's failure is "something could not be
// removed".
TEST_F(InstalledPackage, APackageOfThePackageManagerIsRemovedThroughIt) {
  const std::string record = bin.path() + "/apt-calls";
  testing::writeFile(bin.path() + "/dpkg-query",
                     "#!/bin/sh\n[ \"$1\" = -S ] && echo \"luma-k90: $2\"\n", 0755);
  ScopedEnvironment path("PATH", (bin.path() + ":/usr/bin:/bin").c_str());
  std::set<std::string> expected = installed;
  for (const std::string &entry : onlyTheSettingsFile()) expected.insert(entry);
  for (const auto &[aptExit, scriptExit] : {std::pair{0, 0}, std::pair{100, 4}}) {
    testing::writeFile(
        bin.path() + "/apt-get",
        "#!/bin/sh\necho \"$@\" > '" + record + "'\nexit " + std::to_string(aptExit) + "\n", 0755);
    const AdminRunResult result = platform::PkexecRunner(false).run({root + "/" + kScript});
    EXPECT_EQ(result.outcome, Outcome::kExited);
    EXPECT_EQ(result.exitCode, scriptExit) << "apt-get exit " << aptExit;
    std::ifstream calls(record);
    std::string line;
    ASSERT_TRUE(std::getline(calls, line));
    EXPECT_EQ(line, "remove -y -q luma-k90");
    EXPECT_EQ(testing::treeOf(destdir.path()), expected);
  }
}

// A copy of the script outside an installed package touches nothing.
TEST_F(InstalledPackage, AScriptOutsideItsBundleRefusesToRun) {
  const std::string copy = bin.path() + "/Uninstaller.sh";
  fs::copy_file(root + "/" + kScript, copy);
  const AdminRunResult result = platform::PkexecRunner(false).run({copy});
  EXPECT_EQ(result.outcome, Outcome::kExited);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_TRUE(fs::exists(root + "/Library/Frameworks/LUMA-K90Setup.framework"));
}

}  // namespace
}  // namespace luma::uninstaller
