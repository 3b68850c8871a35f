/*
 * Writes the command output: JSON documents flushed one per line, and name/value rows padded to a
 * fixed column.
 */
#include "tools/luma-k90/output.h"

#include <cstdio>

namespace luma::cli {

namespace {
constexpr int kNameColumn = 30;
}

void printJson(const picojson::value &value) {
  std::printf("%s\n", value.serialize().c_str());
  std::fflush(stdout);
}

void printRow(const std::string &name, const std::string &value) {
  // Two spaces, then the name padded to 30 characters; a longer name is not cut and pushes its
  // value right.
  std::printf("  %-*s %s\n", kNameColumn, name.c_str(), value.c_str());
}

void printHeading(const std::string &title) {
  std::printf("%s\n", title.c_str());
}

picojson::value jsonNumber(uint64_t n) {
  // Stored as a double, exact for values up to 2^53.
  return picojson::value(static_cast<double>(n));
}

}  // namespace luma::cli
