// What `cmake --install` lays out under the package root, read back through
// the bundle layer as the programs read it: the application bundles and
// their Info.plist keys, the framework bundle with its library, the package
// receipt and the udev rule. The whole build is installed once per test
// into a temporary DESTDIR; the root there is the configured install prefix.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/bundle.h"
#include "platform/paths.h"
#include "platform/plist.h"
#include "platform/process.h"
#include "protocol/usb_identity.h"
#include "tests/support/temp_folder.h"

namespace luma::platform {
namespace {

namespace fs = std::filesystem;
using luma::test::TempFolder;

class InstalledLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(destdir.path().empty());
    setenv("DESTDIR", destdir.path().c_str(), 1);
    const auto install = runAndCapture({LUMA_CMAKE_COMMAND, "--install", LUMA_BINARY_DIR});
    unsetenv("DESTDIR");
    ASSERT_TRUE(install.has_value());
    ASSERT_EQ(install->exitStatus, 0) << install->standardOutput;
    root = destdir.path() + LUMA_INSTALL_PREFIX;
    setenv(kPackageRootVariable, root.c_str(), 1);
  }
  void TearDown() override { unsetenv(kPackageRootVariable); }

  // Where the rule went: an absolute folder under DESTDIR, a relative one
  // under the root.
  std::string udevRulePath() const {
    const fs::path folder = LUMA_UDEV_RULES_DIR;
    return (folder.is_absolute() ? destdir.path() + folder.string()
                                 : root + "/" + folder.string()) +
           "/70-luma-k90.rules";
  }

  TempFolder destdir;
  std::string root;
};

void expectVersionKeys(const Bundle &bundle) {
  EXPECT_EQ(bundle.infoString("CFBundleVersion"), LUMA_BUILD_NUMBER);
  EXPECT_EQ(bundle.infoString("CFBundleShortVersionString"), LUMA_VERSION);
}

TEST_F(InstalledLayout, ApplicationBundlesCarryTheDeviceKeysAndTheirProgram) {
  std::vector<std::string> bundles = {
      "/Applications/Veltran/LUMA-K90/LUMA-K90 AutoLauncher.app",
      "/Applications/Veltran/LUMA-K90/LUMA-K90 Setup.app/Contents/Resources/"
      "LUMA-K90 AutoSetup.app",
  };
  if (LUMA_BUILD_GUI) {
    bundles.push_back("/Applications/Veltran/LUMA-K90/LUMA-K90_ImageTransferTool.app");
    bundles.push_back("/Applications/Veltran/LUMA-K90/LUMA-K90 Setup.app");
  }
  for (const std::string &path : bundles) {
    SCOPED_TRACE(path);
    const auto bundle = Bundle::open(underPackageRoot(path));
    ASSERT_TRUE(bundle.has_value());
    EXPECT_TRUE(fs::is_regular_file(bundle->path() + "/Contents/Info.plist"));
    EXPECT_EQ(bundle->infoString("Device Name"), protocol::kDeviceName);
    EXPECT_EQ(bundle->infoString("Application Display Device Name"), protocol::kDeviceName);
    EXPECT_EQ(bundle->infoInteger("ProductID"), protocol::kProductId);
    expectVersionKeys(*bundle);
    const auto executable = bundle->executablePath();
    ASSERT_TRUE(executable.has_value()) << "CFBundleExecutable names no file";
    EXPECT_EQ(fs::path(*executable).parent_path().filename(), "MacOS");
    EXPECT_EQ(access(executable->c_str(), X_OK), 0) << *executable;
  }
}

TEST_F(InstalledLayout, FrameworkBundleHoldsTheLibraryAndItsInfo) {
  const auto bundle = Bundle::open(underPackageRoot("/Library/Frameworks/LUMA-K90Setup.framework"));
  ASSERT_TRUE(bundle.has_value());
  EXPECT_TRUE(bundle->isFramework());
  EXPECT_TRUE(fs::is_regular_file(bundle->resourcesPath() + "/info.plist"));
  EXPECT_TRUE(fs::is_directory(bundle->resourcesPath() + "/English.lproj"));
  expectVersionKeys(*bundle);
  const auto executable = bundle->executablePath();
  ASSERT_TRUE(executable.has_value());
  std::string error;
  const auto library = SharedLibrary::load(*executable, &error);
  ASSERT_NE(library, nullptr) << error;
  EXPECT_NE(library->symbol("VLT_GetProductId"), nullptr);
}

TEST_F(InstalledLayout, ReceiptUdevRuleAndCommands) {
  const PlistDict receipt = readPlistDictionary(
      underPackageRoot("/private/var/db/receipts/com.veltronic.LUMA-K90.pkg.plist"));
  EXPECT_EQ(receipt.getString("PackageVersion"), LUMA_VERSION);

  for (const char *command : {"luma-k90-info", "luma-k90-emulator"}) {
    const std::string path = root + "/bin/" + command;
    EXPECT_EQ(access(path.c_str(), X_OK), 0) << path;
  }

  // udev compares the sysfs attributes as text: four lower-case hex digits.
  char vendor[8];
  char product[8];
  std::snprintf(vendor, sizeof vendor, "%04x", protocol::kVendorId);
  std::snprintf(product, sizeof product, "%04x", protocol::kProductId);
  std::ifstream rule(udevRulePath());
  ASSERT_TRUE(rule.is_open()) << udevRulePath();
  // The USB device node carries the IDs itself; the hidraw node finds them
  // on its USB parent (ATTRS).
  const struct {
    const char *subsystem;
    const char *match;
  } expected[] = {{"SUBSYSTEM==\"usb\"", "ATTR"}, {"SUBSYSTEM==\"hidraw\"", "ATTRS"}};
  std::vector<bool> seen(std::size(expected), false);
  for (std::string line; std::getline(rule, line);) {
    if (line.empty() || line[0] == '#') continue;
    for (size_t i = 0; i < std::size(expected); ++i) {
      const std::string match = expected[i].match;
      if (line.find(expected[i].subsystem) != std::string::npos &&
          line.find(match + "{idVendor}==\"" + vendor + "\"") != std::string::npos &&
          line.find(match + "{idProduct}==\"" + product + "\"") != std::string::npos &&
          line.find("TAG+=\"uaccess\"") != std::string::npos) {
        seen[i] = true;
      }
    }
  }
  EXPECT_TRUE(seen[0]) << "no uaccess rule for the USB device node";
  EXPECT_TRUE(seen[1]) << "no uaccess rule for the hidraw node";
}

}  // namespace
}  // namespace luma::platform
