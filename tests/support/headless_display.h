// JUCE tests that draw without a display. Left without DISPLAY, JUCE tries
// ":0", so a desktop that happens to run there would take the test's
// windows (or abort it). The test names a display of its own that does not
// exist instead.
#pragma once

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace luma::test {

// Sets DISPLAY to a local display number with no server socket.
inline void useAbsentDisplay() {
  for (int number = 4000;; ++number) {
    struct stat info {};
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    if (stat(socket.c_str(), &info) != 0) {
      setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
      return;
    }
  }
}

}  // namespace luma::test
