// Binding the settings library by name: what is found is bound, what is
// missing stays null and is logged once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/library_binding.h"
#include "tests/support/captured_log.h"
#include "tests/support/temp_folder.h"

namespace luma::common {
namespace {

constexpr const char *kFramework = "/Library/Frameworks/Sample.framework";

class LibraryBindingTest : public ::testing::Test {
 protected:
  // The variable points at the temp folder, which becomes the prefix for the framework path.
  // installFramework builds the bundle under that prefix, and LibraryBinding still takes the bare
  // kFramework. The variable is removed again in TearDown.
  void SetUp() override { setenv("LUMA_K90_ROOT", root_.path().c_str(), 1); }
  void TearDown() override { unsetenv("LUMA_K90_ROOT"); }

  // A framework bundle whose library is the platform tests' sample module.
  void installFramework() {
    // Writes an Info.plist naming Sample as the bundle's executable and copies the sample module
    // to that name beside Resources.
    const std::string resources = root_.path() + kFramework + "/Resources";
    std::filesystem::create_directories(resources);
    std::ofstream(resources + "/Info.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleExecutable</key>"
           "<string>Sample</string></dict></plist>";
    std::filesystem::copy_file(LUMA_SAMPLE_MODULE, root_.path() + kFramework + "/Sample");
  }

  luma::test::TempFolder root_;
};

using Answer = int();

TEST_F(LibraryBindingTest, MissingBundleBindsNothingAndLogsOnce) {
  LibraryBinding library(kFramework);
  // Starts non-null so the test can see bind write null back when the bundle is absent.
  Answer *answer = reinterpret_cast<Answer *>(1);
  library.bind("luma_sample_answer", answer);
  EXPECT_FALSE(library.loaded());
  EXPECT_EQ(answer, nullptr);
  luma::test::CapturedLog log;
  // Called twice, and the check below wants one line in total.
  library.logMissing("Tool");
  library.logMissing("Tool");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("not bound"), std::string::npos) << log.lines[0];
}

TEST_F(LibraryBindingTest, FoundFunctionsAreBoundAndMissingOnesNamed) {
  installFramework();
  LibraryBinding library(kFramework);
  Answer *answer = nullptr;
  // Also starts non-null, to show that a symbol the library lacks is set back to null.
  Answer *absent = reinterpret_cast<Answer *>(1);
  library.bind("luma_sample_answer", answer);
  library.bind("VLT_NotThere", absent);
  ASSERT_TRUE(library.loaded());
  ASSERT_NE(answer, nullptr);
  // The bound function is called through the pointer; it returns 42.
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(absent, nullptr);
  luma::test::CapturedLog log;
  library.logMissing("Tool");
  library.logMissing("Tool");
  // Only the missing symbol is named, prefixed with the caller's label, and the second call adds
  // nothing.
  EXPECT_EQ(log.lines, std::vector<std::string>{"Tool: settings library lacks VLT_NotThere"});
}

TEST_F(LibraryBindingTest, CompleteLibraryLogsNothing) {
  installFramework();
  LibraryBinding library(kFramework);
  Answer *answer = nullptr;
  library.bind("luma_sample_answer", answer);
  // Every requested name resolved, so logMissing has nothing to write.
  luma::test::CapturedLog log;
  library.logMissing("Tool");
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace luma::common
