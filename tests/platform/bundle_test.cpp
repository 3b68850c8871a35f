// Bundle folders from a temporary root, and shared libraries by name.
#include "platform/bundle.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace luma::platform {
namespace {

using luma::test::TempFolder;

// Creates the parent folders first, so one call can place a file deep inside a bundle; the empty
// default content is enough wherever a file only has to exist.
void makeFile(const std::string &path, const std::string &content = "") {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << content;
}

// Writes an Info.plist with a device name and ProductID 9; an empty executable leaves
// CFBundleExecutable out. The ASSERT_TRUE can only end this void helper, not the calling test.
void makeInfo(const std::string &path, const std::string &executable) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  PlistDict info;
  info.setString("Device Name", "LUMA-K90");
  info.setInteger("ProductID", 9);
  if (!executable.empty()) info.setString("CFBundleExecutable", executable);
  ASSERT_TRUE(writePlistAtomically(path, info, 0644));
}

TEST(Bundle, ApplicationInfoExecutableAndResources) {
  TempFolder root;
  const std::string app = root / "LUMA-K90 Setup.app";
  makeInfo(app + "/Contents/Info.plist", "luma-k90-setup");
  makeFile(app + "/Contents/MacOS/luma-k90-setup");
  std::filesystem::create_directories(app + "/Contents/Resources");

  // The trailing slash checks that open accepts a path ending in "/" and still reports paths
  // without a doubled slash.
  const auto bundle = Bundle::open(app + "/");
  ASSERT_TRUE(bundle.has_value());
  EXPECT_FALSE(bundle->isFramework());
  EXPECT_EQ(bundle->infoString("Device Name"), "LUMA-K90");
  EXPECT_EQ(bundle->infoInteger("ProductID"), 9);
  EXPECT_EQ(bundle->infoString("Missing"), std::nullopt);
  EXPECT_EQ(bundle->executablePath(), app + "/Contents/MacOS/luma-k90-setup");
  EXPECT_EQ(bundle->resourcesPath(), app + "/Contents/Resources");
}

TEST(Bundle, InfoFileNameMatchesWithoutCase) {
  TempFolder root;
  const std::string app = root / "Tool.app";
  // A lower-case info.plist is still found under Contents.
  makeInfo(app + "/Contents/info.plist", "tool");
  EXPECT_EQ(Bundle::open(app)->infoString("Device Name"), "LUMA-K90");
}

// Two framework layouts: flat, with Resources at the top, and versioned under Versions/A. Both
// name the same executable, and the expected paths show it is looked up in the folder that holds
// the Resources folder.
TEST(Bundle, FrameworkLayouts) {
  const struct {
    const char *infoPath;
    const char *executablePath;
    const char *resources;
  } cases[] = {
      {"Resources/info.plist", "libLUMA-K90Setup.so", "Resources"},
      {"Versions/A/Resources/Info.plist", "Versions/A/libLUMA-K90Setup.so", "Versions/A/Resources"},
  };
  for (const auto &c : cases) {
    // A fresh root per case keeps the two layouts from seeing each other's files.
    TempFolder root;
    const std::string framework = root / "LUMA-K90Setup.framework";
    makeInfo(framework + "/" + c.infoPath, "libLUMA-K90Setup.so");
    makeFile(framework + "/" + c.executablePath);
    const auto bundle = Bundle::open(framework);
    ASSERT_TRUE(bundle.has_value());
    EXPECT_TRUE(bundle->isFramework());
    EXPECT_EQ(bundle->infoInteger("ProductID"), 9) << c.infoPath;
    EXPECT_EQ(bundle->executablePath(), framework + "/" + c.executablePath);
    EXPECT_EQ(bundle->resourcesPath(), framework + "/" + c.resources);
  }
}

TEST(Bundle, MissingPieces) {
  TempFolder root;
  // A missing path and a plain file named like a bundle both fail to open.
  EXPECT_FALSE(Bundle::open(root / "Missing.app").has_value());
  makeFile(root / "File.app");
  EXPECT_FALSE(Bundle::open(root / "File.app").has_value()) << "not a folder";

  std::filesystem::create_directories(root / "Empty.app");
  // A bare folder still opens as a bundle, with empty info and no executable.
  const auto empty = Bundle::open(root / "Empty.app");
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->info().size(), 0u);
  EXPECT_EQ(empty->executablePath(), std::nullopt);

  // The executable is named but no such file exists.
  makeInfo(root / "NoBinary.app/Contents/Info.plist", "tool");
  EXPECT_EQ(Bundle::open(root / "NoBinary.app")->executablePath(), std::nullopt);
  // A file in MacOS is not enough without a CFBundleExecutable naming it.
  makeInfo(root / "Unnamed.app/Contents/Info.plist", "");
  makeFile(root / "Unnamed.app/Contents/MacOS/tool");
  EXPECT_EQ(Bundle::open(root / "Unnamed.app")->executablePath(), std::nullopt);
  // The name points out of the bundle to root/File.app, which does exist; the result must still be
  // empty.
  makeInfo(root / "Escape.app/Contents/Info.plist", "../../File.app");
  EXPECT_EQ(Bundle::open(root / "Escape.app")->executablePath(), std::nullopt);
}

TEST(SharedLibrary, LooksUpExportedNames) {
  std::string error;
  // LUMA_SAMPLE_MODULE is a build-defined path to a small library that exports luma_sample_answer.
  const auto library = SharedLibrary::load(LUMA_SAMPLE_MODULE, &error);
  ASSERT_NE(library, nullptr) << error;
  using Answer = int (*)();
  const auto answer = reinterpret_cast<Answer>(library->symbol("luma_sample_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  // An unknown name gives nullptr rather than an error.
  EXPECT_EQ(library->symbol("luma_no_such_function"), nullptr);
}

TEST(SharedLibrary, UnloadableFilesAreReported) {
  TempFolder root;
  makeFile(root / "text.so", "not a library");
  // A missing file and a file that is not a library both fail, and the error text names the path.
  for (const std::string &path : {root / "missing.so", root / "text.so"}) {
    std::string error;
    EXPECT_EQ(SharedLibrary::load(path, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
  }
  // Passing no error pointer is allowed and still fails the load.
  EXPECT_EQ(SharedLibrary::load(root / "missing.so"), nullptr) << "no error text wanted";
}

}  // namespace
}  // namespace luma::platform
