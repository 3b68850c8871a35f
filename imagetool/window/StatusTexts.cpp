/*
 * Maps exchange states and picture failures to status lines: progress and success in white,
 * failures in kRed. A failed picture gets a short headline. With a file name it also gets the
 * quoted name after a blank line, then a reason when there is one.
 */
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
  // Reached only for a value outside the enum: an empty text in white.
  return {};
}

namespace {

const char *failureText(PictureFailure failure) {
  switch (failure) {
    case PictureFailure::UnsupportedFormat:
      return text::kUnsupportedFile;
    case PictureFailure::TooLarge:
      return text::kFileTooLarge;
    case PictureFailure::Unreadable:
    // All reading problems share one headline; reason tells them apart.
    case PictureFailure::CannotRead:
    case PictureFailure::UnsupportedBmpKind:
    case PictureFailure::UnsupportedJpegKind:
      return text::kUnreadableFile;
  }
  return "";
}

// The size limit of the file's format in whole MiB, for the explanation.
std::string limitOf(const std::string &fileName) {
  const auto limit = sizeLimitFor(extensionOf(fileName));
  // Without a known limit the text still reads as a sentence.
  if (!limit) return "its format's limit";
  // Whole MiB, rounded down: a limit of 20 MiB reads "20 MB", and one of 5.5 MiB reads "5 MB".
  return std::to_string(static_cast<long long>(*limit / (1024 * 1024))) + " MB";
}

std::string reason(PictureFailure failure, const std::string &fileName) {
  switch (failure) {
    case PictureFailure::UnsupportedFormat:
      // The headline already says it all, so no reason line follows.
      return "";
    case PictureFailure::TooLarge:
      return "is larger than " + limitOf(fileName) + ".";
    case PictureFailure::Unreadable:
      return "is damaged or not a picture of its kind.";
    case PictureFailure::CannotRead:
      return "is missing or may not be read.";
    case PictureFailure::UnsupportedBmpKind:
      return "this kind of BMP file is not supported.";
    case PictureFailure::UnsupportedJpegKind:
      return "this kind of JPEG file is not supported.";
  }
  return "";
}

}  // namespace

StatusLine statusLine(PictureFailure failure, const std::string &fileName) {
  std::string line = failureText(failure);
  if (!fileName.empty()) {
    // For TooLarge and "a.png" the text is the headline, a blank line, "a.png" in quotes, then "is
    // larger than" the limit.
    line += "\n\n\"" + fileName + "\"";
    const std::string why = reason(failure, fileName);
    if (!why.empty()) line += "\n" + why;
  }
  return {line, kRed};
}

}  // namespace luma::imagetool
