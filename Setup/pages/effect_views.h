// What the FX page tells its controls, and what the controls tell the page.
// Sliders are named by their pop-up channel (8 the filter, 9-14 the effect
// slots 1-6) and their item (1 beat, 2 parameter, 3 level/depth; the
// filter's one slider is item 2). The application implements EffectViews
// with its JUCE controls and tests with a recorder.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace luma::setup {

inline constexpr int kBeatItem = 1;
inline constexpr int kParameterItem = 2;
inline constexpr int kLevelItem = 3;

// The two switches of every effect slot.
enum class EffectSwitch { kQ5, kSmoothing };

// The texts around a slider.
enum class SliderLabel { kName, kUnit, kMinimum, kMaximum, kValue };

struct SliderRange {
  int minimum = 0;
  int maximum = 0;
  int ticks = 0;           // number of tick marks
  bool ticksOnly = false;  // the slider stops only at its tick marks

  bool operator==(const SliderRange &) const = default;
};

class EffectViews {
 public:
  virtual ~EffectViews() = default;

  virtual void setSliderRange(int channel, int item, SliderRange range) = 0;
  virtual void setSliderValue(int channel, int item, int value) = 0;
  virtual void enableSlider(int channel, int item, bool enabled) = 0;

  // A switch's picture ("P32_radiobtn_on", "P32_radiobtn_off",
  // "P32_radiobtn_dis") and whether it takes clicks.
  virtual void showSwitch(EffectSwitch which, int slot, const std::string &picture,
                          bool enabled) = 0;

  // A label's text; it is drawn only when `shown`.
  virtual void setSliderLabel(int channel, int item, SliderLabel label,
                              const std::optional<std::string> &text, bool shown) = 0;

  // The frame around effect slot `slot` (0-5) while the pointer is over it.
  virtual void showEffectFrame(int slot, bool shown) = 0;

  // The save question over the window: the localized "FXSaveMassage" and
  // three buttons in this order; the answer comes back through
  // EffectActions.
  virtual void openSaveQuestion(const std::array<std::string, 3> &buttons) = 0;
  virtual void closeSaveQuestion() = 0;
};

// The page's control events. The bank buttons, the effect areas and the
// pop-ups use the window's own calls (pressBankBtn, setEffectArea, ...).
class EffectActions {
 public:
  virtual ~EffectActions() = default;
  // A slider moved by the user to `value`.
  virtual void effectSliderMoved(int channel, int item, int value) = 0;
  // A switch clicked by the user.
  virtual void effectSwitchClicked(EffectSwitch which, int slot) = 0;
  // The save question answered with button 0, 1 or 2 (left to right).
  virtual void saveQuestionAnswered(int button) = 0;
};

}  // namespace luma::setup
