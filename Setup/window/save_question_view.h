// The save question of the FX page: a panel over the whole window (which it
// dims and keeps from being clicked) with the localized "FXSaveMassage" and
// three buttons. The answer is the button's position from the left. From
// the keyboard: the first button is the default and has the focus at
// first, Tab and Shift+Tab go round the buttons, Space or Return presses
// the focused one, Escape answers with the last (cancel); no key reaches
// the page behind while the question is open.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Setup/views/resources.h"
#include "Setup/views/shadow_frame.h"

namespace luma::setup {

class SaveQuestionView : public juce::Component {
 public:
  SaveQuestionView(const PictureSource &pictures, const TextSource &texts,
                   const std::array<std::string, 3> &buttons, std::function<void(int)> answered);
  ~SaveQuestionView() override;

  // The panel inside the view, centred.
  juce::Rectangle<int> panel() const;
  juce::String buttonTitle(int button) const;
  // What a click on button `button` does.
  void press(int button);
  // Puts the keyboard focus on the default button.
  void focusDefault();
  bool keyPressed(const juce::KeyPress &key) override;

  void paint(juce::Graphics &g) override;
  void resized() override;

  static constexpr int kPanelWidth = 418;
  static constexpr int kPanelHeight = 137;
  static constexpr int kDefaultButton = 0;
  static constexpr int kCancelButton = 2;

 private:
  class Button;

  ShadowFrame frame_;
  juce::String message_;
  std::array<std::unique_ptr<Button>, 3> buttons_;
  std::function<void(int)> answered_;
};

}  // namespace luma::setup
