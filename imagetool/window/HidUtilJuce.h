// Wires the HID connection to JUCE's message thread: posted work goes through
// MessageManager::callAsync, the device watcher's fd through the Linux event
// loop. Include it only where JUCE is.
#pragma once

#include <juce_events/juce_events.h>

#include <functional>

#include "common/image_hid/HidUtil.h"

namespace luma::imagetool {

inline HidMessageThread juceMessageThread() {
  HidMessageThread thread;
  thread.post = [](std::function<void()> work) {
    juce::MessageManager::callAsync(std::move(work));
  };
  thread.watchFd = [](int fd, std::function<void()> onReadable) {
    juce::LinuxEventLoop::registerFdCallback(
        fd, [onReadable = std::move(onReadable)](int) { onReadable(); });
  };
  thread.unwatchFd = [](int fd) { juce::LinuxEventLoop::unregisterFdCallback(fd); };
  return thread;
}

}  // namespace luma::imagetool
