// Fuzz target for what usage reports take from outside: string descriptor
// answers of a device, the values they become in a URL, and the endpoint's
// permission answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "agent/usage/comm_xdata.h"
#include "agent/usage/controller_strings.h"
#include "agent/usage/report_text.h"

namespace {

bool isSafeInQuery(unsigned char c) {
  return c > 0x20 && c < 0x7F && c != '&' && c != '#' && c != '=';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  using namespace luma::agent::usage;
  const auto text = descriptorText(data, size);
  if (text && text->size() > (size - 1) / 2) std::abort();

  const std::string raw(reinterpret_cast<const char *>(data), size);
  const std::string encoded = encodeQueryValue(raw);
  for (const char c : encoded)
    if (!isSafeInQuery(static_cast<unsigned char>(c))) std::abort();

  for (const char c : headerSafe(raw))
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) std::abort();

  permitsReports(raw);
  return 0;
}
