// The session's way to the controller in the application: the HID
// connection, the exchange's time-out on JUCE's timer and the thread that
// sends the data reports. Device events and input reports go on to the
// session, on the message thread.
#pragma once

#include <juce_events/juce_events.h>

#include <memory>

#include "common/image_exchange/Command.h"
#include "common/image_exchange/DataSender.h"
#include "common/image_hid/HidUtil.h"
#include "imagetool/exchange/CommandThread.h"
#include "imagetool/window/ToolSession.h"

namespace luma::imagetool {

class ControllerLink : public ControllerPort, private HidHandler, private juce::Timer {
 public:
  ControllerLink(std::shared_ptr<Command> command, HidUtil::WatcherFactory watcherFactory);
  ~ControllerLink();

  // Opens the HID connection; its events go to `session` from then on.
  void open(ToolSession &session);

  // ControllerPort
  void sendReport(const Report &report) override;
  void startTimeout(int milliseconds) override;
  void stopTimeout() override;
  void startDataSending() override;

  // Waits for the last sending thread to end; false when none was started
  // or it is still running.
  bool waitForDataSending(int milliseconds);

 private:
  // HidHandler
  void deviceRemoved() override;
  void deviceAdded() override;
  void inputReportReceived() override;
  // juce::Timer
  void timerCallback() override;

  std::shared_ptr<Command> command_;
  std::shared_ptr<HidUtil> hidUtil_;
  std::shared_ptr<ReportSender> reportSender_;
  ToolSession *session_ = nullptr;
  std::unique_ptr<CommandThread> commandThread_;
};

}  // namespace luma::imagetool
