// A picture of the window; a click on it counts as a click on the
// background view behind it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace luma::setup {

class ImageView : public juce::Component {
 public:
  explicit ImageView(juce::Component &back) : back_(back) { setInterceptsMouseClicks(true, false); }

  void setImage(juce::Image image);
  const juce::Image &image() const { return image_; }

  void paint(juce::Graphics &g) override;
  void mouseDown(const juce::MouseEvent &event) override;

 private:
  juce::Component &back_;
  juce::Image image_;
};

}  // namespace luma::setup
