// A temporary folder for one test, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace luma::platform::testing {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable buffer. On failure
    // path_ stays empty and the test is marked failed but goes on.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "luma-platform-XXXXXX")
            .string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "cannot create a temporary folder";
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error_code overload keeps remove_all from throwing in a destructor. An empty path_ is
    // skipped.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;

  const std::string &path() const { return path_; }
  // Plain string join, so an empty path_ yields "/name".
  std::string operator/(const std::string &name) const {
    return path_ + "/" + name;
  }

 private:
  std::string path_;
};

}  // namespace luma::platform::testing
