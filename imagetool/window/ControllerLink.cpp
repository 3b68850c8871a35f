/*
 * Joins a ToolSession to the controller: HID events and input reports go on to the session, the
 * exchange's time-out runs on JUCE's timer, and each data sending gets a fresh CommandThread. The
 * threads' sender shares the HID connection and keeps it alive while they run.
 */
#include "imagetool/window/ControllerLink.h"

#include "imagetool/window/HidUtilJuce.h"

namespace luma::imagetool {
namespace {

// Sends the data reports through the HID connection, which it keeps alive
// for as long as a sending thread holds it.
class HidReportSender : public ReportSender {
 public:
  explicit HidReportSender(std::shared_ptr<HidUtil> hid) : hid_(std::move(hid)) {}
  void sendReport(const Report &report) override { hid_->sendReport(report); }

 private:
  std::shared_ptr<HidUtil> hid_;
};

}  // namespace

ControllerLink::ControllerLink(std::shared_ptr<Command> command,
                               HidUtil::WatcherFactory watcherFactory)
    : command_(std::move(command)),
      hidUtil_(std::make_shared<HidUtil>(juceMessageThread(), std::move(watcherFactory))),
      reportSender_(std::make_shared<HidReportSender>(hidUtil_)) {}

ControllerLink::~ControllerLink() {
  hidUtil_->close();
  stopTimer();
  // Reset last: it waits up to 1000 ms for a sending thread, whose sender still holds the HID
  // connection meanwhile.
  commandThread_.reset();
}

void ControllerLink::open(ToolSession &session) {
  session_ = &session;
  hidUtil_->open(this);
}

void ControllerLink::sendReport(const Report &report) {
  hidUtil_->sendReport(report);
}

void ControllerLink::startTimeout(int milliseconds) {
  startTimer(milliseconds);
}

void ControllerLink::stopTimeout() {
  stopTimer();
}

void ControllerLink::startDataSending() {
  // The new thread starts before it replaces the old one, whose destructor then stops it and waits
  // up to 1000 ms.
  auto next = std::make_unique<CommandThread>(command_, reportSender_);
  next->startThread();
  commandThread_ = std::move(next);
}

bool ControllerLink::waitForDataSending(int milliseconds) {
  return commandThread_ != nullptr && commandThread_->waitForThreadToExit(milliseconds);
}

void ControllerLink::deviceRemoved() {
  if (session_ != nullptr) session_->deviceRemoved();
}

void ControllerLink::deviceAdded() {
  if (session_ != nullptr) session_->deviceAdded();
}

void ControllerLink::inputReportReceived() {
  const HidUtil *hid = HidUtil::instance();
  if (hid == nullptr || session_ == nullptr) return;
  // The input comes from HidUtil's instance, not hidUtil_, and with no instance or no session the
  // report is dropped.
  session_->reportReceived({hid->inputBuffer(), hid->inputLength()});
}

void ControllerLink::timerCallback() {
  if (session_ != nullptr) session_->timeout();
}

}  // namespace luma::imagetool
