// Output of the read commands: aligned "name  value" lines for people, one
// JSON document (or one JSON object a line) for programs.
#pragma once

#include <string>

#include <picojson.h>

namespace luma::cli {

using JsonObject = picojson::object;
using JsonArray = picojson::array;

// One JSON document on standard output, followed by a line break.
void printJson(const picojson::value &value);
// One line of name and value, the names padded to one column.
void printRow(const std::string &name, const std::string &value);
// A heading line before a group of rows.
void printHeading(const std::string &title);

picojson::value jsonNumber(uint64_t n);

}  // namespace luma::cli
