// What the routing caution shows: the shadow border, a light panel, the
// switch sketch and the library's warning for the channel's choice.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

#include "Setup/views/resources.h"
#include "Setup/views/shadow_frame.h"

namespace luma::setup {

// The library's warning text for a routing choice, in the user's language;
// nothing when the library gives none.
std::optional<juce::String> routingWarningText(int channel, int warning, int result);

class CautionContentView : public juce::Component {
 public:
  CautionContentView(const PictureSource &pictures, int channel, int warning, int result);

  const std::optional<juce::String> &text() const { return text_; }

  void paint(juce::Graphics &g) override;

 private:
  ShadowFrame frame_;
  juce::Image sketch_;
  std::optional<juce::String> text_;
};

}  // namespace luma::setup
