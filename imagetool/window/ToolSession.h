// The tool's logic between the window and the controller: it hosts the
// exchange, keeps the button-state table and the status line in the panel,
// applies the drop rules and takes in prepared pictures. The window forwards
// presses, drops and loads here; the controller link forwards device events.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "imagetool/exchange/Command.h"
#include "imagetool/exchange/Exchange.h"
#include "imagetool/picture/ImageFormats.h"
#include "imagetool/window/Panel.h"

namespace luma::imagetool {

// What the session needs of the link to the controller.
class ControllerPort {
 public:
  virtual void sendReport(const Report &report) = 0;
  virtual void startTimeout(int milliseconds) = 0;
  virtual void stopTimeout() = 0;
  // Starts a new data-sending thread for the command (replacing the last).
  virtual void startDataSending() = 0;

 protected:
  ~ControllerPort() = default;
};

class ToolSession : private ExchangeHost {
 public:
  ToolSession(std::shared_ptr<Command> command, ControllerPort &port, Panel &panel);

  // The controller.
  void deviceAdded() { exchange_.deviceAdded(); }
  void deviceRemoved() { exchange_.deviceRemoved(); }
  void reportReceived(std::span<const std::uint8_t> report) { exchange_.reportReceived(report); }
  void timeout() { exchange_.timeout(); }
  bool connected() const { return exchange_.connected(); }
  bool running() const { return exchange_.running(); }

  // The buttons.
  void transferPressed() { exchange_.startTransfer(); }
  // Opens the delete question: nothing else can be pressed meanwhile.
  void deletePressed();
  void deleteCancelled();
  void deleteConfirmed();
  bool deleteQuestionOpen() const { return deleteQuestionOpen_; }
  void openPressed() { panel_.clearStatus(); }

  // A drop; true when the file is to be loaded.
  bool fileDropped(const std::vector<std::string> &files);

  // A picture starts loading: until its outcome arrives the buttons stay
  // disabled and drops are ignored, so no exchange reads the picture being
  // replaced. False (nothing changes) while an exchange runs, the delete
  // question is open or another load is under way.
  bool loadStarted();
  bool loading() const { return loading_; }

  // The outcome of loading a picture file.
  // With the file's name, the status line says which file failed.
  void pictureFailed(PictureFailure failure, const std::string &fileName = {});
  // Takes the controller's JPEG; false (and the picture before stays) when
  // the controller cannot hold it.
  bool pictureLoaded(std::span<const std::uint8_t> jpeg);

 private:
  // ExchangeHost
  void sendReport(const Report &report) override { port_.sendReport(report); }
  void startTimeout(int milliseconds) override { port_.startTimeout(milliseconds); }
  void stopTimeout() override { port_.stopTimeout(); }
  void startDataSending() override { port_.startDataSending(); }
  void showStatus(ExchangeStatus status) override { panel_.show(statusLine(status)); }
  void setButtonEnabled(Button button, bool enabled) override {
    panel_.setEnabled(button, enabled && !loading_);
  }
  void loadFinished();
  bool pictureReady() const override { return pictureReady_; }

  std::shared_ptr<Command> command_;
  ControllerPort &port_;
  Panel &panel_;
  Exchange exchange_;
  bool pictureReady_ = false;
  bool deleteQuestionOpen_ = false;
  bool loading_ = false;
};

}  // namespace luma::imagetool
