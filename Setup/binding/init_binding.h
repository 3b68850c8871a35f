// Binding the settings library at start-up: the framework bundle under the
// package root is opened, every export of the table looked up, the
// library initialized once, and the effect catalogue handed the library's
// own bank functions.
#pragma once

#include <string>

#include "Setup/binding/library_functions.h"
#include "common/library_binding.h"

namespace luma::setup {

// Binds once per process; later calls answer the first result and do
// nothing else. True when the bundle was loaded, whatever names it lacks.
bool InitZMXSetup();

// One binding of the bundle at `frameworkPath` (installed layout, under the
// package root): installs the bound functions for the wrappers and the
// catalogue and calls the library's initialization when it is there. The
// loaded library stays loaded until the process ends. False when the
// bundle could not be loaded; every pointer is then null.
bool bindSettingsLibrary(const std::string &frameworkPath = common::kFrameworkPath);

// Hands `functions` to the wrappers and the effect catalogue; the binding
// does this once, tests with stand-ins as often as they like.
void installBoundFunctions(const LibraryFunctions &functions);

}  // namespace luma::setup
