/*
 * Drives the message-thread side of a picture transfer or delete, moving the shared Command's
 * state on each acknowledgement or result report and keeping the host's buttons, status and
 * timeout in step. A transfer starts with startTransfer and needs two acknowledgements before data
 * sending starts, then two results before it ends. A delete needs two acknowledgements, a commit
 * report and then two results. finish ends an exchange normally, while abandon ends it on timeout
 * or device removal. connected_ is set by deviceAdded and deviceRemoved, and it gates deletes and
 * the re-enabling of buttons after a timeout.
 */
#include "common/image_exchange/Exchange.h"

#include <algorithm>

namespace luma::imagetool {

Exchange::Exchange(std::shared_ptr<Command> command, ExchangeHost &host)
    : command_(std::move(command)), host_(host) {}

// Disables all three buttons while the exchange runs, until finish or timeout enables them again.
void Exchange::startTransfer() {
  host_.setButtonEnabled(Button::Delete, false);
  host_.setButtonEnabled(Button::Transfer, false);
  host_.setButtonEnabled(Button::Open, false);
  host_.sendReport(transferStartReport(command_->imageSize()));
  host_.startTimeout(kExchangeTimeoutMs);
  host_.showStatus(ExchangeStatus::Transferring);
  setState(ExchangeState::TransferRequested);
}

// Without a device the delete fails at once, and only Open is re-enabled.
void Exchange::startDelete() {
  if (!connected_) {
    setState(ExchangeState::Idle);
    host_.setButtonEnabled(Button::Open, true);
    host_.showStatus(ExchangeStatus::DeleteFailed);
    return;
  }
  host_.sendReport(deleteStartReport());
  host_.startTimeout(kExchangeTimeoutMs);
  host_.showStatus(ExchangeStatus::Deleting);
  setState(ExchangeState::DeleteRequested);
}

void Exchange::reportReceived(std::span<const std::uint8_t> report) {
  // Copies at most kReportSize bytes into reply_; a shorter report is copied but not acted on.
  const std::size_t n = std::min(report.size(), kReportSize);
  std::copy_n(report.begin(), n, reply_.begin());
  if (n < kReportSize) return;
  const ExchangeState state = command_->state();
  // Dispatches on byte 1 of the report, and unknown codes are ignored.
  switch (report[1]) {
    case code::kAck:
      onAcknowledgement(state);
      break;
    case code::kTransferOk:
      onTransferResult(true, state);
      break;
    case code::kTransferFailed:
      onTransferResult(false, state);
      break;
    case code::kDeleteOk:
      onDeleteResult(true, state);
      break;
    case code::kDeleteFailed:
      onDeleteResult(false, state);
      break;
    default:
      break;
  }
}

// Acknowledgements in any other state are ignored. The second transfer acknowledgement starts data
// sending through the host, and the second delete acknowledgement sends the commit report.
void Exchange::onAcknowledgement(ExchangeState state) {
  switch (state) {
    case ExchangeState::TransferRequested:
      setState(ExchangeState::TransferAcknowledged);
      break;
    case ExchangeState::TransferAcknowledged:
      setState(ExchangeState::SendingData);
      host_.startDataSending();
      break;
    case ExchangeState::DeleteRequested:
      setState(ExchangeState::DeleteAcknowledged);
      break;
    case ExchangeState::DeleteAcknowledged:
      host_.sendReport(deleteCommitReport());
      setState(ExchangeState::DeleteCommitted);
      break;
    default:
      break;
  }
}

// A transfer succeeds only with two positive results after DataSent; any negative result, or any
// result during sending, makes it fail.
void Exchange::onTransferResult(bool positive, ExchangeState state) {
  switch (state) {
    // The sign of the result is not looked at here. finishSending sees the error flag and moves to
    // TransferResultPending, so the next result ends the transfer as failed.
    case ExchangeState::SendingData:
      // A result while data still goes out: the transfer can no longer
      // succeed, and a second one ends it at once.
      if (!command_->transferError())
        command_->setTransferError(true);
      else
        finish(Kind::Transfer, ExchangeStatus::TransferFailed);
      break;
    case ExchangeState::DataSent:
      if (!positive) command_->setTransferError(true);
      setState(ExchangeState::TransferResultPending);
      break;
    case ExchangeState::TransferResultPending:
      if (positive && !command_->transferError())
        finish(Kind::Transfer, ExchangeStatus::TransferSucceeded);
      else
        finish(Kind::Transfer, ExchangeStatus::TransferFailed);
      break;
    default:
      break;
  }
}

// Same two-result rule as for transfers, starting from DeleteCommitted.
void Exchange::onDeleteResult(bool positive, ExchangeState state) {
  switch (state) {
    case ExchangeState::DeleteCommitted:
      if (!positive) command_->setDeleteError(true);
      setState(ExchangeState::DeleteResultPending);
      break;
    case ExchangeState::DeleteResultPending:
      if (positive && !command_->deleteError())
        finish(Kind::Delete, ExchangeStatus::DeleteSucceeded);
      else
        finish(Kind::Delete, ExchangeStatus::DeleteFailed);
      break;
    default:
      break;
  }
}

// Transfer is re-enabled only when a picture is ready. Clearing this kind's error flag lets the
// next exchange start without it.
void Exchange::finish(Kind kind, ExchangeStatus status) {
  host_.stopTimeout();
  setState(ExchangeState::Idle);
  host_.setButtonEnabled(Button::Transfer, host_.pictureReady());
  host_.setButtonEnabled(Button::Delete, true);
  host_.setButtonEnabled(Button::Open, true);
  host_.showStatus(status);
  if (kind == Kind::Transfer)
    command_->setTransferError(false);
  else
    command_->setDeleteError(false);
}

// Returns whether an exchange was running, and leaves the timeout and the buttons to the caller.
bool Exchange::abandon() {
  const ExchangeState state = command_->state();
  if (isTransferState(state)) {
    setState(ExchangeState::Idle);
    host_.showStatus(ExchangeStatus::TransferFailed);
    command_->setTransferError(false);
    return true;
  }
  if (isDeleteState(state)) {
    setState(ExchangeState::Idle);
    host_.showStatus(ExchangeStatus::DeleteFailed);
    command_->setDeleteError(false);
    return true;
  }
  return false;
}

// Runs even when nothing was in progress. Delete and Transfer are re-enabled only while a device
// is connected, and Open always is.
void Exchange::timeout() {
  host_.stopTimeout();
  abandon();
  if (connected_) {
    host_.setButtonEnabled(Button::Delete, true);
    if (host_.pictureReady()) host_.setButtonEnabled(Button::Transfer, true);
  }
  host_.setButtonEnabled(Button::Open, true);
}

void Exchange::deviceAdded() {
  connected_ = true;
  if (host_.pictureReady()) host_.setButtonEnabled(Button::Transfer, true);
  host_.setButtonEnabled(Button::Delete, true);
}

// The timeout is stopped only when an exchange was running, because abandon does not stop it; Open
// stays usable without a device.
void Exchange::deviceRemoved() {
  connected_ = false;
  if (isTransferState(command_->state()) || isDeleteState(command_->state())) host_.stopTimeout();
  abandon();
  host_.setButtonEnabled(Button::Delete, false);
  host_.setButtonEnabled(Button::Transfer, false);
  host_.setButtonEnabled(Button::Open, true);
}

}  // namespace luma::imagetool
