#include "Setup/views/frame_view.h"

#include <array>

#include "Setup/views/geometry.h"

namespace luma::setup {
namespace {

// One second of the pulse: held, faded to half and back.
constexpr std::array<float, 10> kPulse = {1.0f,  1.0f, 1.0f,  0.88f, 0.75f,
                                          0.63f, 0.5f, 0.63f, 0.75f, 0.88f};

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
  image_ = image;
  repaint();
}

void FrameView::advancePulse() {
  count_ = (count_ + 1) % static_cast<int>(kPulse.size());
  alpha_ = kPulse[static_cast<std::size_t>(count_)];
  repaint();
}

void FrameView::visibilityChanged() {
  if (!isVisible())
    stopTimer();
  else if (!isTimerRunning())
    startTimer(kPulseIntervalMs);
}

void FrameView::paint(juce::Graphics &g) {
  if (!image_.isValid()) return;
  const auto place = fromBottomLeft(0, 0, image_.getWidth(), image_.getHeight(), getHeight());
  g.setOpacity(alpha_);
  // Ten times a second at the window's scale: the cheap resampling keeps
  // the pulse's cost low.
  g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
  g.drawImageAt(image_, place.getX(), place.getY());
}

}  // namespace luma::setup
