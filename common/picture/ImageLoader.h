// The "Image Load Thread": decodes one picture file into a JUCE image and,
// for JPEG files, reads the orientation the camera recorded.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

#include "common/picture/ExifOrientation.h"
#include "common/picture/Fitting.h"
#include "common/picture/ImageFormats.h"

namespace luma::imagetool {

class ImageLoader : public juce::Thread {
 public:
  ImageLoader();
  // Asks the thread to stop and waits up to 1000 ms.
  ~ImageLoader() override;

  // Set before each start. A JPEG file may be decoded smaller, down to what
  // fitting it into fitBox needs.
  void setFile(const juce::String &path, const juce::String &extension, Size fitBox = {});
  void run() override;

  juce::Image result;
  PictureFailure failure = PictureFailure::Unreadable;  // why result is null
  float rotationDegrees = 0;
  bool mirrored = false;

  // True once run() has begun for the file last set, even when it has
  // already ended.
  bool hasStarted() const { return started_.load(); }

  std::optional<Orientation> orientation() const;
  void releaseResult() { result = {}; }

 private:
  juce::String filePath_;
  juce::String extension_;
  Size fitBox_;
  std::atomic<bool> started_{false};
};

// A decoded file: the picture, or why there is none.
struct DecodedPicture {
  juce::Image image;
  PictureFailure failure = PictureFailure::Unreadable;  // when image is null
};

// Decodes a file the way the loader thread does, on the calling thread.
DecodedPicture decodePicture(const juce::File &file, const juce::String &extension,
                             Orientation &orientation, Size fitBox = {});
juce::Image decodePictureFile(const juce::File &file, const juce::String &extension,
                              Orientation &orientation, Size fitBox = {});

}  // namespace luma::imagetool
