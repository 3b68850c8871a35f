/*
 * Decodes a picture file into a juce::Image and records a JPEG's Exif orientation. BMP goes
 * through its own reader, JPEG through a libjpeg check before JUCE's decoder, and anything else
 * through JUCE's format detection. ImageLoader runs that decode on its own thread. setFile() must
 * come first; run() then fills result and the orientation fields, and orientation() reports them
 * only for JPEG extensions.
 */
#include "ImageLoader.h"

#include "BmpReader.h"
#include "ImageConversion.h"
#include "ImageFormats.h"

namespace luma::imagetool {
namespace {

std::span<const std::uint8_t> bytesOf(const juce::MemoryBlock& block) {
  return {static_cast<const std::uint8_t*>(block.getData()), block.getSize()};
}

juce::Image decodeJpeg(const juce::File& file, Orientation& orientation) {
  juce::MemoryBlock data;
  if (!file.loadFileAsData(data)) return {};
  // The file is read first under an error handler that returns, so that a
  // file libjpeg cannot make sense of never reaches the decoder (whose
  // handler lets libjpeg carry on after an error).
  const auto marker = checkJpeg(bytesOf(data));
  if (!marker) return {};
  juce::MemoryInputStream in(data, false);
  juce::JPEGImageFormat jpeg;
  if (!jpeg.canUnderstand(in)) return {};
  in.setPosition(0);
  juce::Image image = jpeg.decodeImage(in);
  // The orientation is taken only from a decoded image; otherwise the default that
  // decodePictureFile set stays.
  if (image.isValid() && data.getSize() > 16) orientation = orientationFromExif(*marker);
  return image;
}

}  // namespace

juce::Image decodePictureFile(const juce::File& file, const juce::String& extension,
                              Orientation& orientation) {
  // Reset first, so that non-JPEG files and failed decodes report no turn and no mirror.
  orientation = {};
  const std::string ext = extension.toStdString();
  if (ext == "bmp") {
    const auto pixels = readBmpFile(file.getFullPathName().toStdString());
    return pixels ? toJuceImage(*pixels) : juce::Image();
  }
  if (isJpegExtension(ext)) return decodeJpeg(file, orientation);
  return juce::ImageFileFormat::loadFrom(file);
}

ImageLoader::ImageLoader() : juce::Thread("Image Load Thread") {}

ImageLoader::~ImageLoader() { stopThread(1000); }

void ImageLoader::setFile(const juce::String& path, const juce::String& extension) {
  filePath_ = path;
  extension_ = extension;
  started_ = false;
}

void ImageLoader::run() {
  // Set before anything else, so a waiter can tell the thread began even if it has already ended
  // before isThreadRunning() is checked.
  started_ = true;
  rotationDegrees = 0;
  mirrored = false;
  if (threadShouldExit()) return;
  Orientation found;
  result = decodePictureFile(juce::File(filePath_), extension_, found);
  rotationDegrees = found.rotationDegrees;
  mirrored = found.mirrored;
}

std::optional<Orientation> ImageLoader::orientation() const {
  if (!isJpegExtension(extension_.toStdString())) return std::nullopt;
  return Orientation{rotationDegrees, mirrored};
}

}  // namespace luma::imagetool
