// Fuzz target for the settings document of import and the profiles (its
// earlier form, which needs no library): any file gives either settings to
// store or one line of error, never an exception, and a taken document's
// values are ones the settings file may hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tools/luma-k90/settings_document.h"
#include "tools/luma-k90/stored_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace luma::cli;
  const std::string text(reinterpret_cast<const char *>(data), size);
  const ReadDocument read = readDocument([] { return nullptr; }, text);
  if (!read.error.empty() && !read.values.empty()) std::abort();
  if (read.error.find('\n') != std::string::npos) std::abort();
  for (const StoredValue &v : read.values) {
    const StoredKey *key = findOwnedKey(v.key);
    if (key == nullptr || !validValue(*key, v.value)) std::abort();
  }
  return 0;
}
