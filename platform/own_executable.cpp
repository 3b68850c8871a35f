/*
 * Reads the running program's path from /proc/self/exe and, when the program sits in a
 * Contents/MacOS folder, walks two folders further up to return the bundle.
 */
#include "platform/own_executable.h"

#include <climits>

#include <unistd.h>

#include "platform/file_io.h"

namespace luma::platform {

std::optional<std::string> ownExecutablePath() {
  char buffer[PATH_MAX];
  // readlink writes no terminating NUL, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return std::nullopt;
  return std::string(buffer, static_cast<size_t>(length));
}

std::optional<std::string> ownApplicationBundle() {
  const std::optional<std::string> program = ownExecutablePath();
  if (!program) return std::nullopt;
  const std::string macos = parentFolder(*program);
  const std::string contents = parentFolder(macos);
  const auto named = [](const std::string &path, const std::string &name) {
    return path.size() > name.size() &&
           path.compare(path.size() - name.size(), name.size(), name) == 0;
  };
  // Example: /opt/X.app/Contents/MacOS/x gives macos /opt/X.app/Contents/MacOS, which matches, so
  // /opt/X.app is returned.
  if (!named(macos, "/Contents/MacOS")) return std::nullopt;
  return parentFolder(contents);
}

}  // namespace luma::platform
