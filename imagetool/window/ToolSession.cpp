/*
 * Turns window and controller events into button and status changes, with three flags gating what
 * may happen: a running exchange, an open delete question or a load under way each make drops and
 * new loads refuse. A load runs loadStarted, then pictureLoaded or pictureFailed, and both of
 * those end in loadFinished, which restores the buttons. While loading_ is set, any button the
 * exchange enables through setButtonEnabled stays off, and pictureReady_ decides whether Transfer
 * may come back.
 */
#include "imagetool/window/ToolSession.h"

#include "imagetool/window/DropRules.h"
#include "imagetool/window/Texts.h"

namespace luma::imagetool {

// exchange_ is declared after command_, so it is built from the command already moved into
// command_.
ToolSession::ToolSession(std::shared_ptr<Command> command, ControllerPort &port, Panel &panel)
    : command_(std::move(command)), port_(port), panel_(panel), exchange_(command_, *this) {}

void ToolSession::deletePressed() {
  deleteQuestionOpen_ = true;
  panel_.setEnabled(Button::Delete, false);
  panel_.setEnabled(Button::Transfer, false);
  panel_.setEnabled(Button::Open, false);
  panel_.clearStatus();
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
  switch (dropAction(files, exchange_.running() || deleteQuestionOpen_ || loading_)) {
    case DropAction::Ignore:
      return false;
    case DropAction::RefuseSeveral:
      panel_.show({text::kOneFileAtATime, kRed});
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

bool ToolSession::loadStarted() {
  if (exchange_.running() || deleteQuestionOpen_ || loading_) return false;
  for (Button button : {Button::Transfer, Button::Delete, Button::Open})
    panel_.setEnabled(button, false);
  loading_ = true;
  return true;
}

// The buttons as they were before the load, with Transfer now depending on
// the picture the load left ready.
void ToolSession::loadFinished() {
  // Only a started load is finished: a format refusal from fileDropped also calls pictureFailed,
  // and the buttons then stay as they are.
  if (!loading_) return;
  loading_ = false;
  panel_.setEnabled(Button::Open, true);
  panel_.setEnabled(Button::Delete, exchange_.connected());
  panel_.setEnabled(Button::Transfer, exchange_.connected() && pictureReady_);
}

void ToolSession::pictureFailed(PictureFailure failure, const std::string &fileName) {
  loadFinished();
  panel_.show(statusLine(failure, fileName));
}

bool ToolSession::pictureLoaded(std::span<const std::uint8_t> jpeg) {
  // A picture the controller cannot hold is refused whole; the previous one
  // stays ready.
  if (!command_->setImage(jpeg)) {
    pictureFailed(PictureFailure::TooLarge);
    return false;
  }
  pictureReady_ = true;
  loadFinished();
  // Needed when no load was started, since loadFinished then leaves the buttons untouched.
  if (exchange_.connected()) panel_.setEnabled(Button::Transfer, true);
  return true;
}

}  // namespace luma::imagetool
