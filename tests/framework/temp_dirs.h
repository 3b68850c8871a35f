// A temporary HOME and package root for one test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace luma::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "luma-fw-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer in place and creates the folder, so path_ names
    // the folder actually made.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string &path() const { return path_; }
  std::string operator/(const std::string &relative) const {
    return path_ + "/" + relative;
  }

 private:
  std::string path_;
};

// Sets an environment variable for the scope, restoring it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char *name, const std::string &value) : name_(name) {
    // The old value is copied, because the pointer from getenv may not survive the setenv that
    // follows.
    if (const char *old = std::getenv(name)) old_ = old, hadOld_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (hadOld_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char *name_;
  std::string old_;
  bool hadOld_ = false;
};

inline void writeFile(const std::string &path, const std::string &text) {
  // Missing parent folders are created first, so a nested path can be written.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// The key and value are inserted as they are, with no XML escaping.
inline std::string plistWithString(const std::string &key, const std::string &value) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<plist version=\"1.0\"><dict><key>" + key + "</key><string>" + value +
         "</string></dict></plist>\n";
}

}  // namespace luma::test
