#include "imagetool/window/ToolSession.h"

#include "imagetool/window/DropRules.h"

namespace luma::imagetool {

ToolSession::ToolSession(std::shared_ptr<Command> command, ControllerPort &port, Panel &panel)
    : command_(std::move(command)), port_(port), panel_(panel), exchange_(command_, *this) {}

void ToolSession::deletePressed() {
  panel_.setEnabled(Button::Delete, false);
  panel_.setEnabled(Button::Transfer, false);
  panel_.setEnabled(Button::Open, false);
  panel_.clearStatus();
  deleteQuestionOpen_ = true;
}

void ToolSession::deleteCancelled() {
  deleteQuestionOpen_ = false;
  if (exchange_.connected()) {
    if (pictureReady_) panel_.setEnabled(Button::Transfer, true);
    panel_.setEnabled(Button::Delete, true);
  }
  panel_.setEnabled(Button::Open, true);
}

void ToolSession::deleteConfirmed() {
  deleteQuestionOpen_ = false;
  exchange_.startDelete();
}

bool ToolSession::fileDropped(const std::vector<std::string> &files) {
  switch (dropAction(files, exchange_.running() || deleteQuestionOpen_)) {
    case DropAction::Ignore:
      return false;
    case DropAction::RefuseFormat:
      pictureFailed(PictureFailure::UnsupportedFormat);
      return false;
    case DropAction::Load:
      panel_.clearStatus();
      return true;
  }
  return false;
}

void ToolSession::pictureFailed(PictureFailure failure) {
  panel_.show(statusLine(failure));
}

bool ToolSession::pictureLoaded(std::span<const std::uint8_t> jpeg) {
  // A picture the controller cannot hold is refused whole; the previous one
  // stays ready.
  if (!command_->setImage(jpeg)) {
    pictureFailed(PictureFailure::TooLarge);
    return false;
  }
  pictureReady_ = true;
  if (exchange_.connected()) panel_.setEnabled(Button::Transfer, true);
  return true;
}

}  // namespace luma::imagetool
