// The "sendCommand" thread: it stops when the exchange ends or it is
// destroyed.
#include <gtest/gtest.h>

#include <atomic>

#include "imagetool/exchange/CommandThread.h"

namespace luma::imagetool {
namespace {

// Counts each report and sleeps 1 ms per report, so a full-size image keeps the thread busy long
// enough for the test to stop it mid-image.
class SlowSender : public ReportSender {
 public:
  void sendReport(const Report &) override {
    ++count;
    juce::Thread::sleep(1);
  }
  std::atomic<int> count{0};
};

// Setting the shared command to Idle from another thread must end the loop before every packet of
// a full-size image is sent, and the thread must leave the state at Idle.
TEST(CommandThread, StopsWhenTheExchangeEnds) {
  auto command = std::make_shared<Command>();
  ASSERT_TRUE(command->setImage(std::vector<std::uint8_t>(kMaxImageBytes, 1)));
  command->setState(ExchangeState::SendingData);
  auto sender = std::make_shared<SlowSender>();
  CommandThread thread(command, sender);
  EXPECT_EQ(thread.getThreadName(), "sendCommand");
  thread.startThread();
  while (sender->count < 5) juce::Thread::sleep(1);
  command->setState(ExchangeState::Idle);  // time-out or removal on the message thread
  EXPECT_TRUE(thread.waitForThreadToExit(1000));
  EXPECT_LT(thread.reportsSent(), packetCount(kMaxImageBytes));
  EXPECT_EQ(command->state(), ExchangeState::Idle);
}

// Leaving the scope destroys the thread while it sends. The count is read again after 20 ms to
// show that no report follows destruction.
TEST(CommandThread, DestructionStopsARunningThread) {
  auto command = std::make_shared<Command>();
  ASSERT_TRUE(command->setImage(std::vector<std::uint8_t>(kMaxImageBytes, 1)));
  command->setState(ExchangeState::SendingData);
  auto sender = std::make_shared<SlowSender>();
  {
    CommandThread thread(command, sender);
    thread.startThread();
    while (sender->count < 2) juce::Thread::sleep(1);
  }
  const int sent = sender->count;
  EXPECT_LT(sent, static_cast<int>(packetCount(kMaxImageBytes)));
  juce::Thread::sleep(20);
  EXPECT_EQ(sender->count, sent);
}

}  // namespace
}  // namespace luma::imagetool
