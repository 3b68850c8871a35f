// Where this process's program file lies, and the application bundle that
// holds it (X.app/Contents/MacOS/<program>).
#pragma once

#include <optional>
#include <string>

namespace luma::platform {

// The absolute path of the running program; empty when unknown.
std::optional<std::string> ownExecutablePath();

// The X.app folder three levels above the program when the program sits in
// X.app/Contents/MacOS; empty otherwise.
std::optional<std::string> ownApplicationBundle();

}  // namespace luma::platform
