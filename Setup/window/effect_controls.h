// The FX page's controls over the background's texts: the filter and six
// effect slots with their pop-up buttons, sliders and Q5 and smoothing
// switches, the bank buttons, the effect areas with their hover frames, and
// the save question. It draws what the page tells it and hands the user's
// moves to the page.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "Setup/pages/effect_views.h"
#include "Setup/views/bank_button.h"
#include "Setup/views/effect_rect_view.h"
#include "Setup/views/popup_entries.h"
#include "Setup/views/pulldown_view.h"
#include "Setup/window/effect_slider_block.h"
#include "Setup/window/save_question_view.h"

namespace luma::setup {

class EffectControls : public juce::Component, public EffectViews {
 public:
  EffectControls(ViewOwner &owner, EffectActions &actions, const PictureSource &pictures,
                 const TextSource &texts, const PopupEntries &entries);
  ~EffectControls() override;

  // The pop-up button of channel 8-14; null for another channel.
  PulldownView *popup(int channel);
  EffectSliderBlock *sliderBlock(int channel, int item);
  SaveQuestionView *saveQuestion() { return question_.get(); }

  // EffectViews.
  void setSliderRange(int channel, int item, SliderRange range) override;
  void setSliderValue(int channel, int item, int value) override;
  void enableSlider(int channel, int item, bool enabled) override;
  void showSwitch(EffectSwitch which, int slot, const std::string &picture, bool enabled) override;
  void setSliderLabel(int channel, int item, SliderLabel label,
                      const std::optional<std::string> &text, bool shown) override;
  void showEffectFrame(int slot, bool shown) override;
  void openSaveQuestion(const std::array<std::string, 3> &buttons) override;
  void closeSaveQuestion() override;

  // Clicks on the page around the controls close an open list and the
  // caution, as on the background.
  void mouseDown(const juce::MouseEvent &event) override;
  bool hitTest(int x, int y) override;
  void paint(juce::Graphics &g) override;

 private:
  class SwitchButton;

  void place(juce::Component &child, juce::Rectangle<int> bottomLeft);
  void setFocusOrder();

  ViewOwner &owner_;
  EffectActions &actions_;
  const PictureSource &pictures_;
  const TextSource &texts_;
  std::array<std::unique_ptr<PulldownView>, 7> popups_;  // channels 8-14
  std::unique_ptr<EffectSliderBlock> filterSlider_;
  std::array<std::array<std::unique_ptr<EffectSliderBlock>, 3>, 6> slotSliders_;
  std::array<std::array<std::unique_ptr<SwitchButton>, 6>, 2> switches_;
  std::array<std::unique_ptr<BankButton>, 3> bankButtons_;
  std::array<std::unique_ptr<EffectRectView>, 6> areas_;
  std::array<bool, 6> framed_{};
  std::unique_ptr<SaveQuestionView> question_;
};

}  // namespace luma::setup
