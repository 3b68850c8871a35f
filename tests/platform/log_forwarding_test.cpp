// A library's log lines reach the program's own log when the program
// exports it (as the agent does for the settings library): its sink here.
#include <dlfcn.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"

namespace luma::platform {
namespace {

TEST(LogForwarding, LinesOfALoadedLibraryReachTheProgramsSink) {
  void *module = dlopen(LUMA_LOG_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  using Say = void (*)(const char *);
  const auto say = reinterpret_cast<Say>(dlsym(module, "luma_log_module_say"));
  ASSERT_NE(say, nullptr);
  std::vector<std::string> lines;
  setLogSink([&](const std::string &line) { lines.push_back(line); });
  say("VLT_GetFXBankBFXStatus(): Error");
  logLine("from the program");
  setLogSink(nullptr);
  EXPECT_EQ(lines,
            (std::vector<std::string>{"VLT_GetFXBankBFXStatus(): Error", "from the program"}));
  dlclose(module);
}

}  // namespace
}  // namespace luma::platform
