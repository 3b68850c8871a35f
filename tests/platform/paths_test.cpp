// Home, user Library and package root, with and without the variables.
#include "platform/paths.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace luma::platform {
namespace {

// Sets or unsets one environment variable for a scope.
class ScopedEnvironment {
 public:
  // The previous value is saved before the change; name_ keeps only the pointer, so the name must
  // outlive this object, as string literals do.
  ScopedEnvironment(const char *name, std::optional<std::string> value) : name_(name) {
    if (const char *old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  // Restores the saved value, or unsets the variable if there was none before.
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char *name_;
  std::optional<std::string> old_;
};

TEST(Paths, HomeAndLibraryFollowHome) {
  ScopedEnvironment home("HOME", "/tmp/someone");
  EXPECT_EQ(homeDirectory(), "/tmp/someone");
  EXPECT_EQ(userLibraryDirectory(), "/tmp/someone/Library");
}

TEST(Paths, HomeFallsBackToThePasswordDatabase) {
  // The account's home folder from the password database is what homeDirectory should fall back
  // to.
  const std::string expected = getpwuid(getuid())->pw_dir;
  // Both an unset HOME and an empty HOME must fall back.
  for (std::optional<std::string> value :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    ScopedEnvironment home("HOME", value);
    EXPECT_EQ(homeDirectory(), expected);
  }
}

TEST(Paths, PackageRootFromVariableOrInstallPrefix) {
  {
    // The inner block restores the variable before the loop below changes it again.
    ScopedEnvironment root(kPackageRootVariable, "/tmp/pkg");
    EXPECT_EQ(packageRoot(), "/tmp/pkg");
  }
  // Unset and empty both fall back to the build-configured LUMA_DEFAULT_PACKAGE_ROOT.
  for (std::optional<std::string> value :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    ScopedEnvironment root(kPackageRootVariable, value);
    EXPECT_EQ(packageRoot(), LUMA_DEFAULT_PACKAGE_ROOT);
  }
}

// Cases: a root ending in a slash, a path without a leading slash, a path of "/" alone, which
// gives the bare root, and a root of "/", which leaves the path unchanged.
TEST(Paths, UnderPackageRootJoinsWithOneSlash) {
  const struct {
    const char *root;
    const char *path;
    const char *expected;
  } cases[] = {
      {"/tmp/pkg", "/Library/Frameworks/X.framework", "/tmp/pkg/Library/Frameworks/X.framework"},
      {"/tmp/pkg/", "/Library/X", "/tmp/pkg/Library/X"},
      {"/tmp/pkg", "Library/X", "/tmp/pkg/Library/X"},
      {"/tmp/pkg", "/", "/tmp/pkg"},
      {"/", "/Library/X", "/Library/X"},
  };
  for (const auto &c : cases) {
    ScopedEnvironment root(kPackageRootVariable, c.root);
    EXPECT_EQ(underPackageRoot(c.path), c.expected) << c.root << " + " << c.path;
  }
}

// Any case spelling finds the one existing Info.plist.
TEST(Paths, FindIgnoringCasePrefersTheExactName) {
  luma::test::TempFolder folder;
  std::ofstream(folder / "Info.plist") << "";
  for (const char *name : {"Info.plist", "info.plist", "INFO.PLIST"}) {
    EXPECT_EQ(findIgnoringCase(folder / name), folder / "Info.plist") << name;
  }
  // With both spellings present, the exact name wins over the case-insensitive match.
  std::ofstream(folder / "info.plist") << "";
  EXPECT_EQ(findIgnoringCase(folder / "info.plist"), folder / "info.plist");
  EXPECT_EQ(findIgnoringCase(folder / "Other.plist"), std::nullopt);
  // A missing folder in the path gives nullopt.
  EXPECT_EQ(findIgnoringCase(folder / "missing/Info.plist"), std::nullopt);
}

}  // namespace
}  // namespace luma::platform
