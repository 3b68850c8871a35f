// Loaded by the log forwarding test: a library with its own copy of the log
// module, hidden as in the settings library.
#include "platform/log.h"

extern "C" __attribute__((visibility("default"))) void luma_log_module_say(const char *line) {
  luma::platform::logLine(line);
}
