// The installed framework bundle: its layout, its exports (plain C names
// only) and the version texts it reads from the installed files.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Framework/include/LUMA-K90Setup.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Relative to the install prefix.
const std::string kFramework = "Library/Frameworks/LUMA-K90Setup.framework";

std::string run(const std::string &command) {
  // Collects the command's whole standard output; the result is empty if popen fails, and the exit
  // status is not looked at.
  std::string output;
  if (FILE *pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

// The bundle is installed once per suite into a temporary prefix that all the tests share; SetUp
// fails every test if that install failed.
class LibraryBundle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root = new luma::test::TempFolder;
    // The macros are string literals joined at compile time and quoted with single quotes; the
    // install output is discarded, and `installed` is true only on exit status 0.
    installed = std::system(("'" LUMA_CMAKE_COMMAND "' --install '" LUMA_FRAMEWORK_BUILD_DIR
                             "' --prefix '" +
                             root->path() + "' > /dev/null")
                                .c_str()) == 0;
  }
  static void TearDownTestSuite() { delete root; }
  void SetUp() override { ASSERT_TRUE(installed) << "cmake --install failed"; }

  static inline luma::test::TempFolder *root = nullptr;
  static inline bool installed = false;
};

TEST_F(LibraryBundle, LayoutOfTheBundle) {
  const fs::path fw = fs::path(root->path()) / kFramework;
  EXPECT_TRUE(fs::is_regular_file(fw / "Versions/A/libLUMA-K90Setup.so"));
  EXPECT_EQ(fs::read_symlink(fw / "Versions/A/LUMA-K90Setup"), "libLUMA-K90Setup.so");
  EXPECT_EQ(fs::read_symlink(fw / "Versions/Current"), "A");
  EXPECT_EQ(fs::read_symlink(fw / "Resources"), "Versions/Current/Resources");
  EXPECT_TRUE(fs::is_regular_file(fw / "Resources/info.plist"));
  // is_regular_file follows symlinks, so this holds only if the top-level name resolves through
  // the chain to the real library.
  EXPECT_TRUE(fs::is_regular_file(fw / "LUMA-K90Setup")) << "resolves to the library";
  EXPECT_TRUE(fs::is_regular_file(fs::path(root->path()) / "include/LUMA-K90Setup.h"));
}

// Every name the public header declares with VLT_EXPORT: functions and
// data, single- or multi-line declarations.
std::set<std::string> namesDeclaredInTheHeader() {
  // The header's path comes from the LUMA_PUBLIC_HEADER macro.
  std::ifstream in(LUMA_PUBLIC_HEADER);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A match must start a line with VLT_EXPORT, optionally followed by extern. The lazy run of
  // characters other than ";", "(" and "[" may cross newlines, which catches multi-line
  // declarations. The group captures the last word before "(" for functions, "[" for arrays or ";"
  // for plain data; for example, "VLT_EXPORT int x;" captures x.
  static const std::regex declaration(
      R"((?:^|\n)VLT_EXPORT\s+(?:extern\s+)?[^;(\[]*?\b(\w+)\s*[(\[;])");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration);
       it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1]);
  }
  return names;
}

// The dynamic symbols the library defines, without those every shared
// library has.
std::set<std::string> namesExportedByTheLibrary(const std::string &library) {
  std::set<std::string> names;
  // Only defined dynamic symbols are listed, one per line, with the name in the last field.
  const std::string listing = run("nm -D --defined-only '" + library + "'");
  for (size_t start = 0; start < listing.size();) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(start, end - start);
    // If a line has no space, rfind gives npos and adding 1 wraps to 0, so the whole line is
    // taken; the empty text after the final newline gives an empty name, which is skipped.
    const std::string name = line.substr(line.rfind(' ') + 1);
    if (!name.empty() && name != "_init" && name != "_fini") names.insert(name);
    start = end + 1;
  }
  return names;
}

TEST_F(LibraryBundle, ExportsExactlyTheNamesOfThePublicHeader) {
  const std::set<std::string> declared = namesDeclaredInTheHeader();
  const std::set<std::string> exported =
      namesExportedByTheLibrary(root->path() + "/" + kFramework + "/Versions/A/LUMA-K90Setup");
  // An empty listing would make the export loop below pass without checking anything.
  ASSERT_FALSE(exported.empty()) << "nm printed nothing";
  // Declarations of the header's first and last kinds, and a multi-line one,
  // to see that the parse found them.
  ASSERT_TRUE(declared.count("CheckUSBAudio"));
  ASSERT_TRUE(declared.count("midiKeyModeInfo"));
  ASSERT_TRUE(declared.count("VLT_SetFXBANKBFXModeIndex"));
  for (const std::string &name : declared) {
    EXPECT_TRUE(exported.count(name)) << "declared but not exported: " << name;
  }
  for (const std::string &name : exported) {
    // "_Z" begins every Itanium-mangled C++ name, so any such symbol is a C++ export.
    EXPECT_NE(name.rfind("_Z", 0), 0u) << "C++ symbol exported: " << name;
    EXPECT_TRUE(declared.count(name)) << "exported but not declared: " << name;
  }
}

TEST_F(LibraryBundle, VersionTextsOfTheInstalledFiles) {
  // Points the library at the install prefix so that the version texts come from the installed
  // files; the variable is restored when the test ends.
  luma::test::ScopedEnv rootEnv("LUMA_K90_ROOT", root->path());
  const std::string library = root->path() + "/" + kFramework + "/LUMA-K90Setup";
  // Loaded through the bundle's top-level name. RTLD_NOW binds every symbol at load time, so an
  // unresolved one fails here rather than at a later call.
  void *handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << ::dlerror();
  using VersionText = VLTResult (*)(uint32_t, const char **);
  // Looked up by their plain C names, which works only because these exports are not mangled.
  auto libraryVersion = reinterpret_cast<VersionText>(::dlsym(handle, "VLT_GetLibraryVersionText"));
  auto driverVersion = reinterpret_cast<VersionText>(::dlsym(handle, "VLT_GetDriverVersionText"));
  ASSERT_NE(libraryVersion, nullptr);
  ASSERT_NE(driverVersion, nullptr);
  const char *text = nullptr;
  ASSERT_EQ(libraryVersion(20, &text), 100u);
  // The library text must equal the build number and the driver text the version, both taken from
  // the build's macros.
  EXPECT_STREQ(text, LUMA_BUILD_NUMBER);
  ASSERT_EQ(driverVersion(20, &text), 100u);
  EXPECT_STREQ(text, LUMA_VERSION);
  ::dlclose(handle);
}

}  // namespace
