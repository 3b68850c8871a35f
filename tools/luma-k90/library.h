// The settings library as the command line binds it: every export it calls,
// looked up by name in the framework bundle under the package root. A
// missing function stays null; callers go through call(), which answers 102
// for it instead of calling.
#pragma once

#include <cstdint>
#include <string>

#include "Framework/include/LUMA-K90Setup.h"
#include "common/library_binding.h"

namespace luma::cli {

// Language argument of the text functions: the user's language.
inline constexpr uint32_t kUserLanguage = 99;

struct Library {
  uint32_t pid = 0;  // product identifier of the model, once known

#define LUMA_CLI_EXPORT(name) decltype(&::name) name = nullptr;
#include "tools/luma-k90/library_exports.inc"
#undef LUMA_CLI_EXPORT
};

// The result of binding: the functions, or why the library is unusable.
struct BoundLibrary {
  Library functions;
  std::string error;  // empty when bound and the model is known
};

// Binds every export and asks the library for the model's product
// identifier.
BoundLibrary bindLibrary(common::LibraryBinding &binding);

// Calls `function` with `args`, or answers 102 when it is missing.
template <typename Function, typename... Args>
uint32_t call(Function function, Args... args) {
  if (function == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  return function(args...);
}

// "result 107, device failed": the code and its meaning, for messages.
std::string resultText(uint32_t result);

// After requests to a connected controller: true when no controller is
// connected any more (it went away during the requests).
bool controllerWentAway(const Library &lib);

}  // namespace luma::cli
