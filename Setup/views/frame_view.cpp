#include "Setup/views/frame_view.h"

#include <algorithm>
#include <array>

#include "Setup/views/geometry.h"

namespace luma::setup {
namespace {

// One second of the pulse: held, faded to half and back.
constexpr std::array<float, 10> kPulse = {1.0f,  1.0f, 1.0f,  0.88f, 0.75f,
                                          0.63f, 0.5f, 0.63f, 0.75f, 0.88f};

// The smallest box holding every pixel that is not fully clear.
juce::Rectangle<int> visibleBox(const juce::Image &image) {
  const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
  int left = data.width, top = data.height, right = -1, bottom = -1;
  for (int y = 0; y < data.height; ++y)
    for (int x = 0; x < data.width; ++x) {
      if (data.getPixelColour(x, y).getAlpha() == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

FrameView::FrameView(ViewOwner &, const PictureSource &, const TextSource &) {
  setOpaque(false);
  setInterceptsMouseClicks(false, false);
  // Components start hidden: the pulse starts when the frame is first shown.
}

FrameView::~FrameView() {
  stopTimer();
}

void FrameView::setImage(const juce::Image &image) {
  repaint(pulseArea_);
  visible_ = image.isValid() ? visibleBox(image) : juce::Rectangle<int>();
  pictureSize_ = {image.getWidth(), image.getHeight()};
  image_ = visible_.isEmpty() ? juce::Image() : image.getClippedImage(visible_);
  placePicture();
  repaint(pulseArea_);
}

void FrameView::resized() {
  placePicture();
}

// The picture's bottom left sits at the view's bottom left.
void FrameView::placePicture() {
  if (!image_.isValid()) {
    pulseArea_ = {};
    return;
  }
  const auto whole = fromBottomLeft(0, 0, pictureSize_.x, pictureSize_.y, getHeight());
  pulseArea_ = visible_.translated(whole.getX(), whole.getY());
}

void FrameView::advancePulse() {
  count_ = (count_ + 1) % static_cast<int>(kPulse.size());
  const float next = kPulse[static_cast<std::size_t>(count_)];
  if (next == alpha_) return;
  alpha_ = next;
  repaint(pulseArea_);
}

void FrameView::visibilityChanged() {
  if (!isVisible())
    stopTimer();
  else if (!isTimerRunning())
    startTimer(kPulseIntervalMs);
}

void FrameView::paint(juce::Graphics &g) {
  if (!image_.isValid()) return;
  g.setOpacity(alpha_);
  // Ten times a second at the window's scale: the cheap resampling keeps
  // the pulse's cost low.
  g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
  g.drawImageAt(image_, pulseArea_.getX(), pulseArea_.getY());
}

}  // namespace luma::setup
