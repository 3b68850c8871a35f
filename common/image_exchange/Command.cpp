/*
 * Classifies exchange states into transfer and delete phases, and holds a Command's picture buffer
 * and the atomic hand-off out of SendingData. The buffer is sized once at construction and
 * setImage rewrites it in place. finishSending moves the state only by compare-and-exchange, so it
 * cannot overwrite a change the other thread made meanwhile.
 */
#include "common/image_exchange/Command.h"

#include <algorithm>

namespace luma::imagetool {

// True for the five transfer states; Idle and the delete states give false.
bool isTransferState(ExchangeState state) {
  switch (state) {
    case ExchangeState::TransferRequested:
    case ExchangeState::TransferAcknowledged:
    case ExchangeState::SendingData:
    case ExchangeState::DataSent:
    case ExchangeState::TransferResultPending:
      return true;
    default:
      return false;
  }
}

bool isDeleteState(ExchangeState state) {
  switch (state) {
    case ExchangeState::DeleteRequested:
    case ExchangeState::DeleteAcknowledged:
    case ExchangeState::DeleteCommitted:
    case ExchangeState::DeleteResultPending:
      return true;
    default:
      return false;
  }
}

// The buffer is full size from the start, so imageData always spans kMaxImageBytes and imageSize
// marks the part in use.
Command::Command(float downscaleStep)
    : imageData_(kMaxImageBytes, 0), downscaleStep_(downscaleStep) {}

bool Command::finishSending() {
  ExchangeState expected = ExchangeState::SendingData;
  const ExchangeState next =
      transferError() ? ExchangeState::TransferResultPending : ExchangeState::DataSent;
  // Fails and leaves the state as found once it is no longer SendingData, e.g. Idle after a
  // timeout; sendImageData then stops before the last report.
  return state_.compare_exchange_strong(expected, next);
}

bool Command::setImage(std::span<const std::uint8_t> encoded) {
  if (encoded.size() > kMaxImageBytes) return false;
  // Zeroing first keeps the bytes past a shorter new picture from still holding the old one.
  std::fill(imageData_.begin(), imageData_.end(), 0);
  std::copy(encoded.begin(), encoded.end(), imageData_.begin());
  imageSize_ = encoded.size();
  return true;
}

}  // namespace luma::imagetool
