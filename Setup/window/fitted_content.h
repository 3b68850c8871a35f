// The window's content as the screen shows it: the empty band above the
// tab strip left out and the whole drawn smaller, so that the window with
// its title and menu bars fits a 1024 x 768 screen, or a 768-pixel-high
// laptop screen with a desktop panel. The content keeps its own
// coordinates; only this transform knows the difference.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/views/back_view.h"
#include "Setup/views/tab_view.h"

namespace luma::setup {

class FittedContent : public juce::Component {
 public:
  // What stays of the black band above the tabs.
  static constexpr int kBandLeft = 5;
  static constexpr int kTopCut = BackView::kTabBandHeight - TabView::kHeight - kBandLeft;
  static constexpr float kScale = 0.85f;
  static constexpr int kWidth = static_cast<int>(BackView::kWidth * kScale + 0.5f);
  static constexpr int kHeight = static_cast<int>((BackView::kHeight - kTopCut) * kScale + 0.5f);

  explicit FittedContent(juce::Component &content) {
    addAndMakeVisible(content);
    content.setTransform(
        juce::AffineTransform::translation(0.0f, static_cast<float>(-kTopCut)).scaled(kScale));
    setSize(kWidth, kHeight);
    setOpaque(true);
  }

  void paint(juce::Graphics &g) override { g.fillAll(juce::Colours::black); }
};

}  // namespace luma::setup
