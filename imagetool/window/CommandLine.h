// The tool's command line: the desktop entry passes the picture file the
// user opened with the tool (its %f), to be loaded as if it were dropped.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace luma::imagetool {

// The first argument that is not an option; none when there is none.
std::optional<std::string> pictureArgument(const std::vector<std::string> &arguments);

}  // namespace luma::imagetool
