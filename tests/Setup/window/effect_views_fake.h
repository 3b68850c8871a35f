// A recorder of what the FX page tells its controls: every call as a line,
// and the latest state of each slider, switch and label.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Setup/pages/effect_views.h"

namespace luma::setup::testing {

// Stands in for the FX page's controls. Each setter overwrites the latest state under its key, so
// only the last call per key survives. Only frame and save-question calls are also logged, in
// order, to `told`.
class RecordingEffectViews : public EffectViews {
 public:
  struct Label {
    std::optional<std::string> text;
    bool shown = false;
  };
  struct Switch {
    std::string picture;
    bool enabled = false;
  };

  // Holds lines in call order, appended only by showEffectFrame, openSaveQuestion and
  // closeSaveQuestion; slider, switch and label calls never reach it.
  std::vector<std::string> told;
  // Keyed by (channel, item), so setting the same slider twice keeps only the second range.
  std::map<std::pair<int, int>, SliderRange> ranges;
  std::map<std::pair<int, int>, int> values;
  std::map<std::pair<int, int>, bool> enabled;
  // Keyed by switch kind and slot; each entry is the picture and enabled flag of the latest
  // showSwitch.
  std::map<std::pair<EffectSwitch, int>, Switch> switches;
  std::map<std::tuple<int, int, SliderLabel>, Label> labels;
  std::map<int, bool> frames;
  // Holds the three button texts while a question is open; it is empty before the first open and
  // after a close.
  std::optional<std::array<std::string, 3>> question;

  // Needs an exact match of a whole line, anywhere in the log; for example "frame 2" does not
  // match "frame 2 shown".
  bool was(const std::string &line) const {
    return std::find(told.begin(), told.end(), line) != told.end();
  }

  void setSliderRange(int channel, int item, SliderRange range) override {
    ranges[{channel, item}] = range;
  }
  void setSliderValue(int channel, int item, int value) override {
    values[{channel, item}] = value;
  }
  void enableSlider(int channel, int item, bool on) override { enabled[{channel, item}] = on; }
  void showSwitch(EffectSwitch which, int slot, const std::string &picture, bool on) override {
    switches[{which, slot}] = {picture, on};
  }
  void setSliderLabel(int channel, int item, SliderLabel label,
                      const std::optional<std::string> &text, bool shown) override {
    labels[{channel, item, label}] = {text, shown};
  }
  void showEffectFrame(int slot, bool shown) override {
    frames[slot] = shown;
    // For example, slot 1 shown logs "frame 1 shown" and slot 0 hidden logs "frame 0 hidden".
    told.push_back("frame " + std::to_string(slot) + (shown ? " shown" : " hidden"));
  }
  void openSaveQuestion(const std::array<std::string, 3> &buttons) override {
    question = buttons;
    // The buttons are joined by ", " in index order, for example "question A, B, C".
    told.push_back("question " + buttons[0] + ", " + buttons[1] + ", " + buttons[2]);
  }
  void closeSaveQuestion() override {
    question.reset();
    told.push_back("question closed");
  }
};

}  // namespace luma::setup::testing
