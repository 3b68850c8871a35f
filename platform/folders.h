// Creating folders of the user's own files.
#pragma once

#include <string>

namespace luma::platform {

// Creates `path` and every missing folder above it, each private to the
// user (0700). True when the folder exists afterwards.
bool makeFolders(const std::string &path);

}  // namespace luma::platform
