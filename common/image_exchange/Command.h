// State of the current exchange with the controller and the prepared picture.
// Shared between the message thread and the data-sending thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "common/image_exchange/Reports.h"

namespace luma::imagetool {

enum class ExchangeState : std::int32_t {
  Idle = 0,
  TransferRequested = 1,
  TransferAcknowledged = 2,
  DeleteRequested = 3,
  DeleteAcknowledged = 4,
  SendingData = 5,
  DataSent = 6,
  TransferResultPending = 7,
  DeleteCommitted = 8,
  DeleteResultPending = 9,
};

bool isTransferState(ExchangeState state);
bool isDeleteState(ExchangeState state);

class Command {
 public:
  explicit Command(float downscaleStep = 0.7f);
  virtual ~Command() = default;

  ExchangeState state() const { return state_.load(); }
  void setState(ExchangeState s) { state_.store(s); }
  // Ends the data sending: DataSent, or TransferResultPending after an early
  // result, but only while the state is still SendingData, so that an
  // exchange the message thread has ended stays ended.
  bool finishSending();

  // Takes an encoded picture. One larger than the buffer is refused and
  // leaves the previous picture in place.
  bool setImage(std::span<const std::uint8_t> encoded);
  std::uint64_t imageSize() const { return imageSize_; }
  std::span<const std::uint8_t> imageData() const { return imageData_; }

  bool transferError() const { return transferError_.load(); }
  void setTransferError(bool e) { transferError_.store(e); }
  bool deleteError() const { return deleteError_; }
  void setDeleteError(bool e) { deleteError_ = e; }

  float downscaleStep() const { return downscaleStep_; }

 private:
  std::atomic<ExchangeState> state_{ExchangeState::Idle};
  std::uint64_t imageSize_ = 0;
  std::vector<std::uint8_t> imageData_;
  std::atomic<bool> transferError_{false};
  bool deleteError_ = false;
  float downscaleStep_;
};

}  // namespace luma::imagetool
