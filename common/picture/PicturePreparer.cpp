/*
 * Takes a chosen file to a ready preview and the controller's JPEG bytes. prepare() checks format
 * and size, then existence and read access. It then decodes once on the ImageLoader thread, using
 * a box that covers both outputs, and builds both outputs from that one source with the same
 * orientation. Every failure comes back in PreparedPicture::failure.
 */
#include "common/picture/PicturePreparer.h"

#include <algorithm>

#include "common/picture/ImageConversion.h"

namespace luma::imagetool {

PicturePreparer::~PicturePreparer() {
  loader_.stopThread(1000);
}

PreparedPicture PicturePreparer::prepare(const juce::File &file, int previewWidth,
                                         int previewHeight) {
  const juce::String ext = extensionOf(file.getFullPathName().toStdString());
  // An empty path gets size 0 without a file-system query, and its empty extension then fails as
  // UnsupportedFormat.
  const auto size = static_cast<double>(file.getFullPathName().isEmpty() ? 0 : file.getSize());
  PreparedPicture prepared;
  prepared.failure = checkFile(ext.toStdString(), size);
  if (prepared.failure) return prepared;
  if (!file.existsAsFile() || !file.hasReadAccess()) {
    prepared.failure = PictureFailure::CannotRead;
    return prepared;
  }
  // One decode serves both fittings: the larger box covers each.
  const Size fitBox{std::max(previewWidth, kDevicePictureSize),
                    std::max(previewHeight, kDevicePictureSize)};
  // Example box: a 400 x 150 preview with a 240 edge decodes for 400 x 240. The loader's image is
  // released on failure as well.
  if (const auto failure = decodeOnLoaderThread(file, ext, fitBox)) {
    loader_.releaseResult();
    prepared.failure = failure;
    return prepared;
  }
  // juce::Image is reference counted, so source keeps the pixels alive while the loader drops its
  // own reference.
  const juce::Image source = loader_.result;
  loader_.releaseResult();
  const auto orientation = loader_.orientation();
  prepared.preview = makePreview(source, previewWidth, previewHeight, step_, orientation);
  prepared.devicePicture =
      encodeJpeg(makeDevicePicture(source, kDevicePictureSize, step_, orientation));
  return prepared;
}

std::optional<PictureFailure> PicturePreparer::decodeOnLoaderThread(const juce::File &file,
                                                                    const juce::String &ext,
                                                                    Size fitBox) {
  loader_.setFile(file.getFullPathName(), ext, fitBox);
  if (!loader_.startThread()) return PictureFailure::Unreadable;
  // A quick decode may already be over by the time this looks.
  for (int waited = 0; !loader_.isThreadRunning() && !loader_.hasStarted() && waited < 20000;
       waited += 500)
    juce::Thread::sleep(500);
  loader_.waitForThreadToExit(20000);
  // A decode that did not end in time counts as a file that does not decode.
  if (!loader_.stopThread(1000)) return PictureFailure::Unreadable;
  if (loader_.result.isValid()) return std::nullopt;
  // With no image from a finished thread, the result is the failure that run() recorded.
  return loader_.failure;
}

}  // namespace luma::imagetool
