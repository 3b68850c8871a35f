/*
 * Finds the picture file on the command line: the first non-empty argument that does not start
 * with a dash.
 */
#include "imagetool/window/CommandLine.h"

namespace luma::imagetool {

std::optional<std::string> pictureArgument(const std::vector<std::string> &arguments) {
  for (const std::string &argument : arguments)
    if (!argument.empty() && argument.front() != '-') return argument;
  return std::nullopt;
}

}  // namespace luma::imagetool
