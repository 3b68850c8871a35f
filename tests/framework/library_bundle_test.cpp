// The installed framework bundle: its layout, its exports (plain C names
// only) and the version texts it reads from the installed files.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "LUMA-K90Setup.h"
#include "temp_dirs.h"

namespace fs = std::filesystem;

namespace {

const std::string kFramework = "Library/Frameworks/LUMA-K90Setup.framework";

// Reads the command's whole standard output through popen in 4 KiB chunks. A failed popen yields
// an empty string, and the exit status is not checked.
std::string run(const std::string &command) {
  std::string output;
  if (FILE *pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

class LibraryBundle : public ::testing::Test {
 protected:
  // The install runs once for the whole suite into a fresh temporary prefix. Paths are quoted so
  // spaces survive, the output is discarded, and only success is recorded.
  static void SetUpTestSuite() {
    root = new luma::test::TempDir;
    installed = std::system(("'" LUMA_CMAKE_COMMAND "' --install '" LUMA_FRAMEWORK_BUILD_DIR
                             "' --prefix '" + root->path() + "' > /dev/null")
                                .c_str()) == 0;
  }
  static void TearDownTestSuite() { delete root; }
  // Checked for each test, so every test fails with this message rather than probing a missing
  // bundle.
  void SetUp() override { ASSERT_TRUE(installed) << "cmake --install failed"; }

  // Shared by every test in the suite; it is created in SetUpTestSuite and deleted, which removes
  // the folder, in TearDownTestSuite.
  static inline luma::test::TempDir *root = nullptr;
  static inline bool installed = false;
};

TEST_F(LibraryBundle, LayoutOfTheBundle) {
  const fs::path fw = fs::path(root->path()) / kFramework;
  // The versioned layout: the shared object and a symlink to it in Versions/A, Current pointing to
  // A, and top-level names pointing through Current.
  EXPECT_TRUE(fs::is_regular_file(fw / "Versions/A/libLUMA-K90Setup.so"));
  EXPECT_EQ(fs::read_symlink(fw / "Versions/A/LUMA-K90Setup"), "libLUMA-K90Setup.so");
  EXPECT_EQ(fs::read_symlink(fw / "Versions/Current"), "A");
  EXPECT_EQ(fs::read_symlink(fw / "Resources"), "Versions/Current/Resources");
  EXPECT_TRUE(fs::is_regular_file(fw / "Resources/info.plist"));
  // is_regular_file follows symlinks, so this passes only if the top-level name resolves through
  // Versions/Current to the library file.
  EXPECT_TRUE(fs::is_regular_file(fw / "LUMA-K90Setup")) << "resolves to the library";
  EXPECT_TRUE(fs::is_regular_file(fs::path(root->path()) / "include/LUMA-K90Setup.h"));
}

TEST_F(LibraryBundle, ExportsOnlyPlainCNames) {
  const std::string library = root->path() + "/" + kFramework + "/Versions/A/LUMA-K90Setup";
  std::set<std::string> names;
  const std::string listing = run("nm -D --defined-only '" + library + "'");
  // Each line of nm output ends in the symbol name, taken after the last space. A trailing newline
  // ends the loop without adding an empty name.
  for (size_t start = 0; start < listing.size();) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(start, end - start);
    names.insert(line.substr(line.rfind(' ') + 1));
    start = end + 1;
  }
  ASSERT_FALSE(names.empty()) << "nm printed nothing";
  for (const std::string &name : names) {
    // C++ names mangled under the Itanium ABI start with _Z, so any such name means a C++ symbol
    // is exported.
    EXPECT_NE(name.rfind("_Z", 0), 0u) << "C++ symbol exported: " << name;
  }
  // Each of these names must also be defined in the library's dynamic symbol table.
  for (const char *name :
       {"CheckUSBAudio", "open_pipes", "openUSB", "closeUSB", "open_device",
        "close_device", "DeviceRequest", "GetLocationID", "SetMixerOutputSetting",
        "SetSlowSpeedStabilizerMode", "GetInputSelectorInfo", "GetBEATFXStatus",
        "VLT_InitializeFramework", "VLT_DeinitializeFramework",
        "VLT_SetFrameworkDebugLevel", "VLT_GetFrameworkDebugLevel", "VLT_GetProductId",
        "VLT_IsUSBConnection", "VLT_GetPortInfo", "VLT_GetPortInfoDevice",
        "VLT_GetDeviceInfoDevice", "VLT_GetFirmwareVersionIndex", "VLT_GetPkgVersionText",
        "VLT_GetDriverVersionText", "VLT_GetUtilityVersionText",
        "VLT_GetLibraryVersionText", "_debugLevel", "_deviceSetting", "_micEcho",
        "_smoothEcho", "usbDeviceRef", "numOfDevices", "newNumOfDevices"}) {
    EXPECT_TRUE(names.count(name)) << "missing export " << name;
  }
}

TEST_F(LibraryBundle, VersionTextsOfTheInstalledFiles) {
  // Points the library at the temporary install so the version texts come from the installed
  // files; ScopedEnv restores the variable when the test ends.
  luma::test::ScopedEnv rootEnv("LUMA_K90_ROOT", root->path());
  const std::string library = root->path() + "/" + kFramework + "/LUMA-K90Setup";
  // Loaded through the bundle's top-level symlink. RTLD_NOW resolves every symbol at load, so an
  // unresolved reference fails here.
  void *handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  using VersionText = VLTResult (*)(uint32_t, const char **);
  auto libraryVersion = reinterpret_cast<VersionText>(::dlsym(handle, "VLT_GetLibraryVersionText"));
  auto driverVersion = reinterpret_cast<VersionText>(::dlsym(handle, "VLT_GetDriverVersionText"));
  ASSERT_NE(libraryVersion, nullptr);
  ASSERT_NE(driverVersion, nullptr);
  const char *text = nullptr;
  ASSERT_EQ(libraryVersion(20, &text), 100u);
  // The library text is expected to be the build number and the driver text the package version,
  // both passed in by the build.
  EXPECT_STREQ(text, LUMA_BUILD_NUMBER);
  ASSERT_EQ(driverVersion(20, &text), 100u);
  EXPECT_STREQ(text, LUMA_VERSION);
  ::dlclose(handle);
}

}  // namespace
