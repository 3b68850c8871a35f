// A temporary folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include <unistd.h>

namespace luma::agent::testing {

// mkdtemp makes a uniquely named folder under the system temp directory, and the destructor
// deletes the whole tree. Copying is deleted so two objects never remove the same folder.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "luma-agent-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside pattern's own buffer, so pattern then holds the created
    // path. On failure the path stays empty, and the destructor removes nothing.
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~TempFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  TempFolder(const TempFolder &) = delete;
  TempFolder &operator=(const TempFolder &) = delete;
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace luma::agent::testing
