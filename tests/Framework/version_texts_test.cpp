// Installed-version texts from fixture property lists under a temporary
// package root, on either side of the 10.11 location gate.
#include <gtest/gtest.h>

#include "Framework/Class/system_version.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "platform/system_version.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

using luma::platform::compareVersions;
using luma::test::writeFile;

namespace {

// Builds a minimal property list holding one string value under `key`, enough for the version
// readers to find that key.
std::string plistWithString(const std::string &key, const std::string &value) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\"><dict><key>" +
         key + "</key><string>" + value + "</string></dict></plist>\n";
}

// Paths are relative to the package root; the same paths under "System/" hold the copies read on
// systems older than 10.11.
constexpr const char *kFramework =
    "Library/Frameworks/LUMA-K90Setup.framework/Versions/A/Resources/info.plist";
constexpr const char *kDriver = "Library/Extensions/LUMA-K90 USBAudio.kext/Contents/Info.plist";

// `root` is declared before `rootEnv` so the folder exists when its path is put into
// LUMA_K90_ROOT; the variable is restored and the folder removed in reverse order.
class VersionTexts : public ::testing::Test {
 protected:
  luma::test::TempFolder root;
  luma::test::ScopedEnv rootEnv{"LUMA_K90_ROOT", root.path()};

  void setSystemVersion(const std::string &version) {
    writeFile(root / "System/Library/CoreServices/SystemVersion.plist",
              plistWithString("ProductVersion", version));
  }
  // The plain locations get "new-…" texts and the System copies "old-…", so each result shows
  // which side of the gate was read.
  void installBoth() {
    writeFile(root / kFramework, plistWithString("CFBundleVersion", "new-lib"));
    writeFile(root / kDriver, plistWithString("CFBundleShortVersionString", "new-drv"));
    writeFile(root / ("System/" + std::string(kFramework)),
              plistWithString("CFBundleVersion", "old-lib"));
    writeFile(root / ("System/" + std::string(kDriver)),
              plistWithString("CFBundleShortVersionString", "old-drv"));
  }
  // Any answer other than 100 turns into "<102>" so a failed read shows up in the comparison
  // instead of dereferencing a null text.
  static std::string text(VLTResult (*get)(uint32_t, const char **)) {
    const char *value = nullptr;
    if (get(20, &value) != 100) return "<102>";
    return value;
  }
};

// Versions below 10.11 read the System copies; 10.11, any later version and a missing
// SystemVersion.plist read the plain locations.
TEST_F(VersionTexts, GateChoosesTheLocations) {
  installBoth();
  struct Case {
    const char *system;  // nullptr: no SystemVersion.plist
    const char *library;
    const char *driver;
  };
  const Case cases[] = {{"10.10", "old-lib", "old-drv"},   {"10.10.5", "old-lib", "old-drv"},
                        {"10.11", "new-lib", "new-drv"},   {"10.11.0", "new-lib", "new-drv"},
                        {"10.12.6", "new-lib", "new-drv"}, {"11.2", "new-lib", "new-drv"},
                        {nullptr, "new-lib", "new-drv"}};
  for (const Case &c : cases) {
    // The previous case's system file is removed first, or the null case would still see the last
    // version written.
    std::filesystem::remove_all(root / "System/Library/CoreServices");
    if (c.system != nullptr) setSystemVersion(c.system);
    SCOPED_TRACE(c.system != nullptr ? c.system : "no system version");
    EXPECT_EQ(text(VLT_GetLibraryVersionText), c.library);
    EXPECT_EQ(text(VLT_GetDriverVersionText), c.driver);
  }
}

TEST_F(VersionTexts, PackageAndUtilityVersions) {
  writeFile(root / "private/var/db/receipts/com.veltronic.LUMA-K90.pkg.plist",
            plistWithString("PackageVersion", "1.2.3"));
  writeFile(root / "Applications/Veltran/LUMA-K90/LUMA-K90 Setup.app/Contents/Info.plist",
            plistWithString("CFBundleVersion", "456"));
  const char *package = nullptr;
  const char *utility = nullptr;
  ASSERT_EQ(VLT_GetPkgVersionText(20, &package), 100u);
  ASSERT_EQ(VLT_GetUtilityVersionText(20, &utility), 100u);
  // The package text is checked after the utility call to show the first returned pointer is not
  // overwritten by the second.
  EXPECT_STREQ(package, "1.2.3") << "still valid after another version call";
  EXPECT_STREQ(utility, "456");
}

TEST_F(VersionTexts, MissingFileKeyOrOutputGives102) {
  const char *value = "untouched";
  EXPECT_EQ(VLT_GetPkgVersionText(20, &value), 102u) << "no receipt";
  writeFile(root / kFramework, plistWithString("CFBundleShortVersionString", "1.0"));
  EXPECT_EQ(VLT_GetLibraryVersionText(20, &value), 102u) << "no CFBundleVersion";
  // On failure the output pointer keeps what it held, and a null output pointer also gives 102.
  EXPECT_STREQ(value, "untouched");
  EXPECT_EQ(VLT_GetLibraryVersionText(20, nullptr), 102u);
}

TEST(VersionCompare, ComponentByComponent) {
  EXPECT_LT(compareVersions("10.9", "10.11.0"), 0);
  EXPECT_LT(compareVersions("10.10.5", "10.11.0"), 0);
  // Missing components count as zero and components compare as numbers, so "10.11" equals
  // "10.11.0" and "10.9" is below it.
  EXPECT_EQ(compareVersions("10.11", "10.11.0"), 0);
  EXPECT_GT(compareVersions("10.12", "10.11.0"), 0);
  EXPECT_GT(compareVersions("11", "10.11.0"), 0);
}

}  // namespace
