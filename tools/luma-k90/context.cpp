/*
 * Holds the state every command shares and the error and warning reporting. Context binds the
 * settings library lazily on the first library() call and keeps the binding for the rest of the
 * run. fail and warn write to standard error as a prefixed line or as one JSON object, depending
 * on a file-wide switch that setJsonErrors sets.
 */
#include "tools/luma-k90/context.h"

#include <cstdio>

#include <picojson.h>

#include "common/program_bundle.h"
#include "protocol/usb_identity.h"

namespace luma::cli {

const Library *Context::library() {
  // bound_ is set before trying, so a failed bind is reported once and later calls just return
  // null.
  if (!bound_) {
    bound_ = true;
    // The binding is kept in the Context, which keeps the library loaded for as long as the
    // function pointers in library_ are used.
    binding_ = std::make_unique<common::LibraryBinding>();
    BoundLibrary bound = bindLibrary(*binding_);
    if (!bound.error.empty()) {
      fail(kExitRefused, bound.error);
      return nullptr;
    }
    library_ = bound.functions;
    usable_ = true;
  }
  return usable_ ? &library_ : nullptr;
}

std::string Context::defaultSettingsFile() {
  return common::settingsFilePath(protocol::kDeviceName);
}

namespace {
bool jsonErrors = false;
}

void setJsonErrors(bool json) {
  jsonErrors = json;
}

// Returns `exitCode` unchanged, so a command can report and exit with one `return fail(...)`.
int fail(int exitCode, const std::string &message) {
  if (jsonErrors) {
    picojson::object o{{"error", picojson::value(message)},
                       {"code", picojson::value(static_cast<double>(exitCode))}};
    std::fprintf(stderr, "%s\n", picojson::value(o).serialize().c_str());
  } else {
    std::fprintf(stderr, "luma-k90: %s\n", message.c_str());
  }
  return exitCode;
}

void warn(const std::string &message) {
  if (jsonErrors) {
    picojson::object o{{"warning", picojson::value(message)}};
    std::fprintf(stderr, "%s\n", picojson::value(o).serialize().c_str());
  } else {
    std::fprintf(stderr, "luma-k90: warning: %s\n", message.c_str());
  }
}

}  // namespace luma::cli
