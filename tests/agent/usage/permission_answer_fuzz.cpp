// Fuzz target for the usage permission check's answer on its own: any body
// the endpoint sends gives a verdict, and only an object whose
// "measurement" is a number that truncates to something other than 0
// permits reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "agent/usage/comm_xdata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string body(reinterpret_cast<const char *>(data), size);
  const bool permitted = luma::agent::usage::permitsReports(body);
  // The shortest permitting answer is {"measurement":1}.
  if (permitted && body.size() < 17) std::abort();
  return 0;
}
