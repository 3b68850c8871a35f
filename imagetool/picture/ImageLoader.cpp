/*
 * Decodes a picture file into a JUCE image: a BMP, known by its extension, goes through a file
 * reader, and any other file is loaded into memory and routed by its leading bytes to the JPEG,
 * PNG or GIF reader. ImageLoader runs that decode on its own thread after setFile, and result,
 * rotationDegrees and mirrored are read once it ends.
 */
#include "imagetool/picture/ImageLoader.h"

#include "imagetool/picture/BmpReader.h"
#include "imagetool/picture/GifReader.h"
#include "imagetool/picture/ImageConversion.h"
#include "imagetool/picture/ImageFormats.h"
#include "imagetool/picture/JpegReader.h"
#include "imagetool/picture/PngReader.h"

namespace luma::imagetool {
namespace {

std::span<const std::uint8_t> bytesOf(const juce::MemoryBlock &block) {
  return {static_cast<const std::uint8_t *>(block.getData()), block.getSize()};
}

juce::Image decodeJpeg(std::span<const std::uint8_t> bytes, bool readOrientation,
                       Orientation &orientation, Size fitBox) {
  const auto picture = readJpeg(bytes, fitBox);
  if (!picture) return {};
  // EXIF orientation is read only when the extension names JPEG and the data exceeds 16 bytes;
  // otherwise the reset value stays.
  if (readOrientation && bytes.size() > 16) orientation = orientationFromExif(picture->exif);
  return toJuceImage(picture->pixels);
}

// PNG, JPEG and GIF are told apart by their contents, as JUCE's own loader
// does. Each goes to a reader that survives a broken file: JUCE's own
// loaders, built against the system libraries, do not.
juce::Image decodeByContent(const juce::MemoryBlock &data, bool readOrientation,
                            Orientation &orientation, Size fitBox) {
  const auto bytes = bytesOf(data);
  // The JPEG check comes first because only that path fills in orientation; data with none of the
  // three signatures yields an empty image.
  if (hasJpegSignature(bytes)) return decodeJpeg(bytes, readOrientation, orientation, fitBox);
  std::optional<PixelImage> pixels;
  if (hasPngSignature(bytes))
    pixels = readPng(bytes, fitBox);
  else if (hasGifSignature(bytes))
    pixels = readGif(bytes);
  return pixels ? toJuceImage(*pixels) : juce::Image();
}

}  // namespace

juce::Image decodePictureFile(const juce::File &file, const juce::String &extension,
                              Orientation &orientation, Size fitBox) {
  // The reset comes first, so every early return, a failed read included, leaves no stale
  // orientation.
  orientation = {};
  const std::string ext = extension.toStdString();
  if (ext == "bmp") {
    const auto pixels = readBmpFile(file.getFullPathName().toStdString());
    return pixels ? toJuceImage(*pixels) : juce::Image();
  }
  juce::MemoryBlock data;
  if (!file.loadFileAsData(data)) return {};
  return decodeByContent(data, isJpegExtension(ext), orientation, fitBox);
}

ImageLoader::ImageLoader() : juce::Thread("Image Load Thread") {}

ImageLoader::~ImageLoader() {
  stopThread(1000);
}

void ImageLoader::setFile(const juce::String &path, const juce::String &extension, Size fitBox) {
  filePath_ = path;
  extension_ = extension;
  fitBox_ = fitBox;
  // Cleared here and set when run begins, so a caller can tell whether the thread has started on
  // this file.
  started_ = false;
}

void ImageLoader::run() {
  started_ = true;
  rotationDegrees = 0;
  mirrored = false;
  if (threadShouldExit()) return;
  Orientation found;
  result = decodePictureFile(juce::File(filePath_), extension_, found, fitBox_);
  rotationDegrees = found.rotationDegrees;
  mirrored = found.mirrored;
}

std::optional<Orientation> ImageLoader::orientation() const {
  // A non-JPEG extension gives no orientation, even when the content turned out to be JPEG.
  if (!isJpegExtension(extension_.toStdString())) return std::nullopt;
  return Orientation{rotationDegrees, mirrored};
}

}  // namespace luma::imagetool
