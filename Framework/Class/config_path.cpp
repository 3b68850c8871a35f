// Where the settings file lives, for the programs that share it.
#include "Framework/Class/settings_file.h"
#include "Framework/include/LUMA-K90Setup.h"

namespace {

// The path handed out last on this thread: valid until the next call of
// getConfigPath on the same thread.
thread_local std::string gConfigPath;

}  // namespace

extern "C" {

const char *const kConfigPathBase = "/Library/Preferences/com.veltronic.%@autosetup.plist";

VLT_EXPORT const char *getConfigPath(void) {
  gConfigPath = luma::framework::settingsFilePath();
  return gConfigPath.c_str();
}

}  // extern "C"
