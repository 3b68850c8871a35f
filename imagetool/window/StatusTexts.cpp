#include "imagetool/window/StatusTexts.h"

#include "imagetool/window/Texts.h"

namespace luma::imagetool {

StatusLine statusLine(ExchangeStatus status) {
  switch (status) {
    case ExchangeStatus::Transferring:
      return {text::kTransferring, kWhite};
    case ExchangeStatus::TransferSucceeded:
      return {text::kTransferSucceeded, kWhite};
    case ExchangeStatus::TransferFailed:
      return {text::kTransferFailed, kRed};
    case ExchangeStatus::Deleting:
      return {text::kDeleting, kWhite};
    case ExchangeStatus::DeleteSucceeded:
      return {text::kDeleteSucceeded, kWhite};
    case ExchangeStatus::DeleteFailed:
      return {text::kDeleteFailed, kRed};
  }
  return {};
}

StatusLine statusLine(PictureFailure failure) {
  switch (failure) {
    case PictureFailure::UnsupportedFormat:
      return {text::kUnsupportedFile, kRed};
    case PictureFailure::TooLarge:
      return {text::kFileTooLarge, kRed};
    case PictureFailure::Unreadable:
      return {text::kUnreadableFile, kRed};
  }
  return {};
}

}  // namespace luma::imagetool
