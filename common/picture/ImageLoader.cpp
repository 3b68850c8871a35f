/*
 * Decodes one picture file into a juce::Image, either on the calling thread through decodePicture
 * or on the ImageLoader thread. BMP files go to readBmpFile by path. Every other file is loaded
 * whole, and its reader is chosen by its leading bytes rather than its extension. The thread is
 * driven as setFile, then start, and after it exits the caller reads result, failure,
 * rotationDegrees and mirrored, which run() writes.
 */
#include "common/picture/ImageLoader.h"

#include "common/picture/BmpReader.h"
#include "common/picture/GifReader.h"
#include "common/picture/ImageConversion.h"
#include "common/picture/ImageFormats.h"
#include "common/picture/JpegReader.h"
#include "common/picture/PngReader.h"

namespace luma::imagetool {
namespace {

std::span<const std::uint8_t> bytesOf(const juce::MemoryBlock &block) {
  return {static_cast<const std::uint8_t *>(block.getData()), block.getSize()};
}

DecodedPicture failed(PictureFailure failure) {
  return {{}, failure};
}

// A reader's failure as the load reports it; `unsupported` names the format.
PictureFailure pictureFailure(DecodeFailure failure, PictureFailure unsupported) {
  // Only UnsupportedKind keeps a format of its own, and every other reader failure is reported as
  // Unreadable.
  return failure == DecodeFailure::UnsupportedKind ? unsupported : PictureFailure::Unreadable;
}

DecodedPicture fromPixels(const DecodedImage &pixels, PictureFailure unsupported) {
  if (pixels) return {toJuceImage(*pixels), {}};
  return failed(pictureFailure(pixels.failure(), unsupported));
}

DecodedPicture decodeJpeg(std::span<const std::uint8_t> bytes, bool readOrientation,
                          Orientation &orientation, Size fitBox) {
  const auto picture = readJpeg(bytes, fitBox);
  if (!picture)
    return failed(pictureFailure(picture.failure(), PictureFailure::UnsupportedJpegKind));
  // When this branch is skipped, orientation keeps the default that decodePicture set.
  if (readOrientation && bytes.size() > 16) orientation = orientationFromExif(picture->exif);
  return {toJuceImage(picture->pixels), {}};
}

// PNG, JPEG and GIF are told apart by their contents, as JUCE's own loader
// does. Each goes to a reader that survives a broken file: JUCE's own
// loaders, built against the system libraries, do not.
DecodedPicture decodeByContent(const juce::MemoryBlock &data, bool readOrientation,
                               Orientation &orientation, Size fitBox) {
  const auto bytes = bytesOf(data);
  // JPEG is tested first and keeps readJpeg's kind of failure. PNG and GIF failures, and bytes
  // matching no signature, all end as Unreadable.
  if (hasJpegSignature(bytes)) return decodeJpeg(bytes, readOrientation, orientation, fitBox);
  std::optional<PixelImage> pixels;
  if (hasPngSignature(bytes))
    pixels = readPng(bytes, fitBox);
  else if (hasGifSignature(bytes))
    pixels = readGif(bytes);
  return pixels ? DecodedPicture{toJuceImage(*pixels), {}} : failed(PictureFailure::Unreadable);
}

}  // namespace

DecodedPicture decodePicture(const juce::File &file, const juce::String &extension,
                             Orientation &orientation, Size fitBox) {
  // Reset first so that a failed or non-JPEG decode hands back the default orientation.
  orientation = {};
  const std::string ext = extension.toStdString();
  // BMP is read from its path, without loading the file into memory first.
  if (ext == "bmp")
    return fromPixels(readBmpFile(file.getFullPathName().toStdString()),
                      PictureFailure::UnsupportedBmpKind);
  juce::MemoryBlock data;
  // A file that cannot be loaded is CannotRead, which keeps it apart from one that loads but does
  // not decode.
  if (!file.loadFileAsData(data)) return failed(PictureFailure::CannotRead);
  // The orientation flag follows the extension while the reader follows the content: a ".png" file
  // holding JPEG bytes decodes as JPEG, and no orientation is read for it.
  return decodeByContent(data, isJpegExtension(ext), orientation, fitBox);
}

juce::Image decodePictureFile(const juce::File &file, const juce::String &extension,
                              Orientation &orientation, Size fitBox) {
  return decodePicture(file, extension, orientation, fitBox).image;
}

ImageLoader::ImageLoader() : juce::Thread("Image Load Thread") {}

ImageLoader::~ImageLoader() {
  stopThread(1000);
}

void ImageLoader::setFile(const juce::String &path, const juce::String &extension, Size fitBox) {
  filePath_ = path;
  extension_ = extension;
  fitBox_ = fitBox;
  // Reset together with started_ so that the caller's wait and its result check refer to this file
  // and not the previous one.
  failure = PictureFailure::Unreadable;
  started_ = false;
}

void ImageLoader::run() {
  // Set first so a waiting caller sees the run, even when the decode ends before the caller looks.
  started_ = true;
  rotationDegrees = 0;
  mirrored = false;
  failure = PictureFailure::Unreadable;
  // A stop requested before decoding leaves failure as Unreadable and the orientation at no turn.
  if (threadShouldExit()) return;
  Orientation found;
  // The decode goes into locals first, and only then are the shared members set.
  auto decoded = decodePicture(juce::File(filePath_), extension_, found, fitBox_);
  result = std::move(decoded.image);
  failure = decoded.failure;
  rotationDegrees = found.rotationDegrees;
  mirrored = found.mirrored;
}

std::optional<Orientation> ImageLoader::orientation() const {
  // Decided by extension, as in decodePicture, so non-JPEG files get no orientation at all rather
  // than a zero turn.
  if (!isJpegExtension(extension_.toStdString())) return std::nullopt;
  return Orientation{rotationDegrees, mirrored};
}

}  // namespace luma::imagetool
