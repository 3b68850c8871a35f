// The "sendCommand" thread: sends the data reports of one transfer.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

#include "common/image_exchange/Command.h"
#include "common/image_exchange/DataSender.h"

namespace luma::imagetool {

class CommandThread : public juce::Thread {
 public:
  CommandThread(std::shared_ptr<Command> command, std::shared_ptr<ReportSender> sender);
  // Asks the thread to stop and waits up to 1000 ms for it.
  ~CommandThread() override;

  void run() override;
  std::size_t reportsSent() const { return sent_.load(); }

 private:
  std::shared_ptr<Command> command_;
  std::shared_ptr<ReportSender> sender_;
  std::atomic<std::size_t> sent_{0};
};

}  // namespace luma::imagetool
