/*
 * Turns a picture file into the controller's JPEG bytes through the image tool's PicturePreparer,
 * scaled down in steps of 0.7. The path is resolved against the working directory and checked for
 * existence first; any preparer failure becomes a short reason in the result's error, with the
 * byte vector left empty.
 */
#include "common/picture/PicturePreparer.h"
#include "tools/luma-k90/controller_picture.h"

namespace luma::cli {
namespace {

// The image tool's downscaling step.
constexpr float kDownscaleStep = 0.7f;

std::string failureText(imagetool::PictureFailure failure) {
  switch (failure) {
    case imagetool::PictureFailure::UnsupportedFormat:
      return "not a BMP, JPEG, PNG or GIF file";
    case imagetool::PictureFailure::TooLarge:
      return "the file is too large";
    case imagetool::PictureFailure::Unreadable:
      return "the picture is damaged";
    case imagetool::PictureFailure::CannotRead:
      return "the file cannot be read";
    case imagetool::PictureFailure::UnsupportedBmpKind:
      return "this kind of BMP file is not supported";
    case imagetool::PictureFailure::UnsupportedJpegKind:
      return "this kind of JPEG file is not supported";
  }
  // Reached only for a value outside the listed cases.
  return "the picture cannot be read";
}

}  // namespace

ControllerPicture controllerPictureOf(const std::string &path) {
  using imagetool::PicturePreparer;
  const juce::File file(juce::File::getCurrentWorkingDirectory().getChildFile(path));
  // Checked before preparing so that a missing file gets its own message.
  if (!file.existsAsFile()) return {{}, "no such file"};
  PicturePreparer preparer(kDownscaleStep);
  const imagetool::PreparedPicture prepared = preparer.prepare(
      file, PicturePreparer::kDevicePictureSize, PicturePreparer::kDevicePictureSize);
  if (prepared.failure) return {{}, failureText(*prepared.failure)};
  const auto *bytes = static_cast<const uint8_t *>(prepared.devicePicture.getData());
  // Copies the prepared bytes out of the preparer's memory block into the result.
  return {{bytes, bytes + prepared.devicePicture.getSize()}, {}};
}

}  // namespace luma::cli
