/*
 * Fills a LibraryFunctions by looking up every row of both export tables in a loaded binding, and
 * checks the main table's size at compile time.
 */
#include "Setup/binding/library_functions.h"

namespace luma::setup {

static_assert(kBoundExportCount == 85, "the utility binds 85 exports");

LibraryFunctions bindLibraryFunctions(common::LibraryBinding &library) {
  LibraryFunctions functions;
#define LUMA_SETUP_BIND_POINTER(exportName, pointer) library.bind(#exportName, functions.pointer);
  LUMA_SETUP_BOUND_EXPORTS(LUMA_SETUP_BIND_POINTER)
  LUMA_SETUP_NOTIFICATION_EXPORTS(LUMA_SETUP_BIND_POINTER)
#undef LUMA_SETUP_BIND_POINTER
  return functions;
}

}  // namespace luma::setup
