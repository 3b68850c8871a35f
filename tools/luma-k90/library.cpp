/*
 * Binds the library's exports by name and reports failures as text. bindLibrary fills each
 * function pointer from the export list, initializes the framework and asks for the model's
 * product identifier. resultText turns a result code into message text. controllerWentAway checks
 * the connection after a batch of requests.
 */
#include "tools/luma-k90/library.h"

#include <cstdio>

#include "protocol/usb_identity.h"

namespace luma::cli {

BoundLibrary bindLibrary(common::LibraryBinding &binding) {
  BoundLibrary bound;
  if (!binding.loaded()) {
    bound.error = "the settings library could not be loaded";
    return bound;
  }
  Library &fn = bound.functions;
// Expands once per name in the export list; an export that cannot be found leaves its pointer
// null.
#define LUMA_CLI_EXPORT(name) binding.bind(#name, fn.name);
#include "tools/luma-k90/library_exports.inc"
#undef LUMA_CLI_EXPORT
  call(fn.VLT_InitializeFramework);
  // The product identifier is written straight into fn.pid, which later calls pass as their first
  // argument.
  const uint32_t result = call(fn.VLT_GetProductId, protocol::kDeviceName, &fn.pid);
  if (result != VLT_RESULT_SUCCESS) {
    bound.error = std::string("the settings library does not know the ") + protocol::kDeviceName +
                  " (" + resultText(result) + ")";
  }
  // On error the bound functions are still returned, but Context does not use them when `error` is
  // set.
  return bound;
}

std::string resultText(uint32_t result) {
  const char *meaning = "unknown result";
  switch (result) {
    case VLT_RESULT_SUCCESS:
      meaning = "success";
      break;
    case VLT_RESULT_ROUTING_WARNING:
      meaning = "routing warning";
      break;
    case VLT_RESULT_INVALID_ARGUMENT:
      meaning = "invalid argument";
      break;
    case VLT_RESULT_CONNECTED:
      meaning = "connected";
      break;
    case VLT_RESULT_NOT_CONNECTED:
      meaning = "not connected";
      break;
    case VLT_RESULT_EXCLUSIVE_ACCESS:
      meaning = "held exclusively by another program";
      break;
    case VLT_RESULT_DEVICE_FAILED:
      meaning = "device failed";
      break;
    default:
      break;
  }
  // Codes above 0xFFFF are shown only as hex, e.g. 65536 gives "status 0x00010000"; smaller codes
  // give "result <n>, <meaning>".
  if (result > 0xFFFF) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", result);
    return std::string("status ") + hex;
  }
  return "result " + std::to_string(result) + ", " + meaning;
}

bool controllerWentAway(const Library &lib) {
  // Any answer other than connected counts as gone, including the code call() returns when the
  // export is missing.
  return call(lib.VLT_IsUSBConnection, lib.pid) != VLT_RESULT_CONNECTED;
}

}  // namespace luma::cli
