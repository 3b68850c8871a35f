/*
 * Turns decoded pixels into JUCE images and builds two outputs from them: a preview fitted into a
 * transparent box, and a square picture on black that encodeJpeg turns into bytes. Both outputs
 * pass through drawFitted. It fits the source with fitIntoBox, shrinks it with downscaleStepwise
 * and draws it where the placement puts it. When an orientation is given, the result then goes
 * through applyOrientation, which remaps every pixel by sourceOf.
 */
#include "common/picture/ImageConversion.h"

#include "common/picture/Fitting.h"

namespace luma::imagetool {
namespace {

// Source pixel that lands on (x, y) of the oriented picture of size w x h
// (for a quarter turn the source is h wide and w high).
juce::Point<int> sourceOf(int x, int y, int w, int h, int degrees, bool mirrored) {
  // Flipping the output column before the rotation lookup gives the rotated picture mirrored left
  // to right.
  if (mirrored) x = w - 1 - x;
  switch (degrees) {
    case 90:
      // Example: a source 4 wide and 2 high gives w = 2 and h = 4, and output (0, 0) reads source
      // (0, 1), its bottom-left corner, which makes this a clockwise quarter turn.
      return {y, w - 1 - x};
    case 180:
      return {w - 1 - x, h - 1 - y};
    case 270:
      return {h - 1 - y, x};
    default:
      return {x, y};
  }
}

// Nothing is drawn when the placement has no area, and the canvas then comes back as it was given.
juce::Image drawFitted(juce::Image canvas, const juce::Image &src, float step) {
  const Placement place =
      fitIntoBox(src.getWidth(), src.getHeight(), canvas.getWidth(), canvas.getHeight());
  if (place.width > 0 && place.height > 0) {
    juce::Graphics g(canvas);
    g.drawImageAt(downscaleStepwise(src, place.width, place.height, step), place.x, place.y);
  }
  return canvas;
}

}  // namespace

juce::Image toJuceImage(const PixelImage &pixels) {
  juce::Image image(juce::Image::ARGB, pixels.width, pixels.height, false);
  juce::Image::BitmapData data(image, juce::Image::BitmapData::writeOnly);
  for (int y = 0; y < pixels.height; ++y) {
    const std::uint32_t *from =
        &pixels.argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.width)];
    auto *to = reinterpret_cast<juce::PixelARGB *>(data.getLinePointer(y));
    for (int x = 0; x < pixels.width; ++x) {
      const std::uint32_t c = from[x];
      to[x].setARGB(static_cast<juce::uint8>(c >> 24), static_cast<juce::uint8>(c >> 16),
                    static_cast<juce::uint8>(c >> 8), static_cast<juce::uint8>(c));
      // JUCE's ARGB images hold premultiplied colour, so 0x80FF0000 is stored with alpha 128 and
      // red of about 128.
      to[x].premultiply();
    }
  }
  return image;
}

juce::Image downscaleStepwise(const juce::Image &src, int targetWidth, int targetHeight,
                              float step) {
  juce::Image current = src.createCopy();
  for (const Size s :
       downscaleSteps(src.getWidth(), src.getHeight(), {targetWidth, targetHeight}, step))
    current = current.rescaled(s.width, s.height, juce::Graphics::highResamplingQuality);
  // This last rescale always lands on the exact target, even when downscaleSteps yields no steps.
  return current.rescaled(targetWidth, targetHeight, juce::Graphics::highResamplingQuality);
}

juce::Image applyOrientation(const juce::Image &picture, Orientation orientation) {
  // The float angle is truncated, and any value other than 90, 180 or 270 leaves every pixel where
  // it is.
  const int degrees = static_cast<int>(orientation.rotationDegrees);
  const bool quarter = degrees == 90 || degrees == 270;
  const int w = quarter ? picture.getHeight() : picture.getWidth();
  const int h = quarter ? picture.getWidth() : picture.getHeight();
  // The output is cleared on creation and is built as ARGB even when the picture is RGB.
  juce::Image out(juce::Image::ARGB, w, h, true);
  const juce::Image::BitmapData src(picture, juce::Image::BitmapData::readOnly);
  juce::Image::BitmapData dst(out, juce::Image::BitmapData::writeOnly);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto p = sourceOf(x, y, w, h, degrees, orientation.mirrored);
      dst.setPixelColour(x, y, src.getPixelColour(p.x, p.y));
    }
  }
  return out;
}

juce::Image makePreview(const juce::Image &src, int boxWidth, int boxHeight, float step,
                        std::optional<Orientation> orientation) {
  juce::Image preview =
      drawFitted(juce::Image(juce::Image::ARGB, boxWidth, boxHeight, true), src, step);
  // Orientation is applied after fitting, so a quarter turn swaps the preview's width and height
  // relative to the box.
  return orientation ? applyOrientation(preview, *orientation) : preview;
}

juce::Image makeDevicePicture(const juce::Image &src, int edge, float step,
                              std::optional<Orientation> orientation) {
  juce::Image canvas(juce::Image::RGB, edge, edge, false);
  // Opaque black stays around the fitted picture, and the square shape keeps the size unchanged
  // under any turn.
  canvas.clear(canvas.getBounds(), juce::Colour(0xFF000000));
  juce::Image picture = drawFitted(canvas, src, step);
  return orientation ? applyOrientation(picture, *orientation) : picture;
}

juce::MemoryBlock encodeJpeg(const juce::Image &picture) {
  juce::MemoryOutputStream out;
  juce::JPEGImageFormat jpeg;
  // 1.0 is the highest quality setting JUCE takes.
  jpeg.setQuality(1.0f);
  jpeg.writeImageToStream(picture, out);
  return out.getMemoryBlock();
}

}  // namespace luma::imagetool
