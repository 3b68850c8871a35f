/*
 * Runs one transfer's data sending on a thread, with threadShouldExit as the stop check, so the
 * destructor's stop request can cut it short.
 */
#include "imagetool/exchange/CommandThread.h"

namespace luma::imagetool {

CommandThread::CommandThread(std::shared_ptr<Command> command, std::shared_ptr<ReportSender> sender)
    : juce::Thread("sendCommand"), command_(std::move(command)), sender_(std::move(sender)) {}

CommandThread::~CommandThread() {
  stopThread(1000);
}

void CommandThread::run() {
  sent_ = sendImageData(*command_, *sender_, [this] { return threadShouldExit(); });
}

}  // namespace luma::imagetool
