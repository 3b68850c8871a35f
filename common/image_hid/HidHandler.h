// The one listener of the image tool's HID connection (the main component).
#pragma once

namespace luma::imagetool {

// All three run on the message thread. None carries data: inside
// inputReportReceived the listener reads the received bytes from
// HidUtil::instance() (inputBuffer() and inputLength()).
class HidHandler {
 public:
  virtual void deviceRemoved() = 0;
  virtual void deviceAdded() = 0;
  virtual void inputReportReceived() = 0;

 protected:
  // The connection never owns or deletes its listener.
  ~HidHandler() = default;
};

}  // namespace luma::imagetool
