// The whole load of one picture file: the size check, the decode on the
// "Image Load Thread", the preview for the window and the controller's
// 240 x 240 JPEG.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

#include "common/picture/ImageFormats.h"
#include "common/picture/ImageLoader.h"

namespace luma::imagetool {

struct PreparedPicture {
  std::optional<PictureFailure> failure;  // none when the picture is ready
  juce::Image preview;
  juce::MemoryBlock devicePicture;
};

class PicturePreparer {
 public:
  static constexpr int kDevicePictureSize = 240;

  // `step`: the factor of the stepwise downscaling.
  explicit PicturePreparer(float step) : step_(step) {}
  ~PicturePreparer();

  // Blocks until the picture is decoded; the preview fits the given box.
  PreparedPicture prepare(const juce::File &file, int previewWidth, int previewHeight);

 private:
  // Decodes the file on the loader thread; no value when it gave a picture.
  std::optional<PictureFailure> decodeOnLoaderThread(const juce::File &file,
                                                     const juce::String &ext, Size fitBox);

  const float step_;
  ImageLoader loader_;
};

}  // namespace luma::imagetool
