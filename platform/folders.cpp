/*
 * Creates each prefix of a path in turn with mkdir, accepting prefixes that already exist.
 */
#include "platform/folders.h"

#include <cerrno>

#include <sys/stat.h>

namespace luma::platform {

bool makeFolders(const std::string &path) {
  // Searching from index 1 skips a leading slash: "/a/b" creates "/a", then "/a/b".
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

}  // namespace luma::platform
