// Turning a decoded picture into the preview and into the controller's
// 240 x 240 JPEG: fitting, stepwise downscaling, orientation and encoding.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

#include "common/picture/ExifOrientation.h"
#include "common/picture/PixelImage.h"

namespace luma::imagetool {

juce::Image toJuceImage(const PixelImage &pixels);

// Rescales src to target in steps of the given factor, each with high
// resampling quality, then once more to the target itself.
juce::Image downscaleStepwise(const juce::Image &src, int targetWidth, int targetHeight,
                              float step);

// Turns the picture clockwise by orientation.rotationDegrees and then mirrors
// it left to right when asked. The result always has an alpha channel.
juce::Image applyOrientation(const juce::Image &picture, Orientation orientation);

// The preview: src fitted into a transparent box.
juce::Image makePreview(const juce::Image &src, int boxWidth, int boxHeight, float step,
                        std::optional<Orientation> orientation);

// The controller's picture: src fitted into an edge x edge square on black.
juce::Image makeDevicePicture(const juce::Image &src, int edge, float step,
                              std::optional<Orientation> orientation);

// JPEG at the highest quality.
juce::MemoryBlock encodeJpeg(const juce::Image &picture);

}  // namespace luma::imagetool
