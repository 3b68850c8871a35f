/*
 * Reads ProductVersion from the package root's SystemVersion.plist and compares dotted version
 * strings numerically, component by component.
 */
#include "platform/system_version.h"

#include <charconv>

#include "platform/paths.h"
#include "platform/plist.h"

namespace luma::platform {

namespace {

constexpr const char *kSystemVersionPlist = "/System/Library/CoreServices/SystemVersion.plist";

// Next numeric component of `text` from `pos`; missing components are 0.
unsigned long nextComponent(std::string_view text, size_t &pos) {
  unsigned long value = 0;
  if (pos < text.size()) {
    const char *begin = text.data() + pos;
    const char *end = text.data() + text.size();
    // from_chars stops at the first non-digit; an unparsable component counts as 0 and scanning
    // resumes at the next dot.
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc()) value = 0;
    pos = text.find('.', static_cast<size_t>(stop - text.data()));
    // Without another dot, pos moves to the end, and later calls return 0.
    pos = pos == std::string_view::npos ? text.size() : pos + 1;
  }
  return value;
}

}  // namespace

std::optional<std::string> systemProductVersion() {
  return readPlistDictionary(underPackageRoot(kSystemVersionPlist)).getString("ProductVersion");
}

int compareVersions(std::string_view a, std::string_view b) {
  size_t posA = 0, posB = 0;
  // Runs until both strings are used up, so "10.11" against "10.11.0" compares 0 with 0 last and
  // returns 0.
  while (posA < a.size() || posB < b.size()) {
    const unsigned long x = nextComponent(a, posA);
    const unsigned long y = nextComponent(b, posB);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace luma::platform
