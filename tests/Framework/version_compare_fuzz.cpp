// Fuzz target for the system version comparison, which parses the
// "ProductVersion" text of a file: any two texts compare without fault,
// antisymmetrically, and a text equals itself.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/system_version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view all(reinterpret_cast<const char *>(data), size);
  const size_t split = all.find('\n');
  const std::string_view a = all.substr(0, split);
  const std::string_view b = split == std::string_view::npos ? "10.11.0" : all.substr(split + 1);
  using luma::platform::compareVersions;
  if (compareVersions(a, a) != 0) std::abort();
  if (compareVersions(a, b) != -compareVersions(b, a)) std::abort();
  return 0;
}
