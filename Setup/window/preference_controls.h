// The Pref page's controls: four check boxes, two radio pairs, the loop
// length and cut lag sliders with their labels, the crossfader curve
// pop-up button (channel 7) and the logo button. They stand on the rows of
// the page's texts (preference_layout.h), draw what the page tells them and
// report clicks and slider moves to the page's actions.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "Setup/pages/preference_views.h"
#include "Setup/views/bank_button.h"
#include "Setup/views/dot_line.h"
#include "Setup/views/popup_entries.h"
#include "Setup/views/pulldown_view.h"
#include "Setup/views/resources.h"
#include "Setup/views/slider_view.h"
#include "Setup/views/view_owner.h"

namespace luma::setup {

// A check box or radio button drawn with the page's pictures; its area
// reaches over its option text, so a click on the text counts too.
class PictureToggle : public juce::Component {
 public:
  PictureToggle(juce::Image on, juce::Image off) : on_(std::move(on)), off_(std::move(off)) {
    setWantsKeyboardFocus(true);
  }

  void setOn(bool on);
  bool isOn() const { return state_; }
  std::function<void()> onClick;

  void paint(juce::Graphics &g) override;
  void mouseUp(const juce::MouseEvent &event) override;
  bool keyPressed(const juce::KeyPress &key) override;

 private:
  juce::Image on_, off_;
  bool state_ = false;
};

class PreferenceControls : public juce::Component, public PreferenceViews {
 public:
  PreferenceControls(ViewOwner &owner, const PictureSource &pictures, const TextSource &texts,
                     const PopupEntries &entries);

  // Where the controls' clicks and moves go.
  void setActions(PreferenceActions &actions) { actions_ = &actions; }

  PulldownView &crossfaderPopup() { return curve_; }
  PictureToggle &checkBox(PreferenceBox box);
  PictureToggle &radioButton(PreferencePair pair, RadioButton button);
  SliderView &slider(PreferenceSlider which);
  juce::Label &valueLabel(PreferenceSlider which);

  // PreferenceViews.
  void setCheckBox(PreferenceBox box, bool on) override { checkBox(box).setOn(on); }
  void setRadioPair(PreferencePair pair, int selected) override;
  void setSliderValue(PreferenceSlider which, int value) override;
  void setSliderEnabled(PreferenceSlider which, bool enabled) override;
  void setSliderValueText(PreferenceSlider which, const std::string &text) override;
  void setLoopLengthInfo(const std::string &unit, const std::string &minimum,
                         const std::string &maximum) override;
  void showPreferenceControls(bool shown) override { setVisible(shown); }

 private:
  void placeBox(PreferenceBox box, int y);
  void placeRadioPair(PreferencePair pair, int y);
  void placeSlider(PreferenceSlider which, int y);
  void place(juce::Component &child, int x, int y, int w, int h);

  const TextSource &texts_;
  PreferenceActions *actions_ = nullptr;
  juce::Image boxOn_, boxOff_, radioOn_, radioOff_;
  std::array<std::unique_ptr<PictureToggle>, 4> boxes_;
  std::array<std::unique_ptr<PictureToggle>, 4> radios_;  // time pair, then RPM pair
  std::array<std::unique_ptr<SliderView>, 2> sliders_;
  std::array<juce::Label, 2> valueLabels_;
  juce::Label loopMinimum_, loopMaximum_, loopUnit_;
  PulldownView curve_;
  BankButton logo_;
  std::vector<std::unique_ptr<DotLine>> separators_;
};

}  // namespace luma::setup
