// Stand-ins for the window, its pictures, texts and pop-up entries, and a
// function that renders a component into an image without a display.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <string>
#include <vector>

#include "Setup/views/popup_entries.h"
#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup::test {

// Every call a view makes on its owner, in order, as text ("setOutput(0,2,1)").
class RecordingOwner : public ViewOwner {
 public:
  // Keeps a reference to the caller's log, so the log must outlive the owner.
  explicit RecordingOwner(std::vector<std::string> &log) : log_(log) {}

  // Fixed answers: isZMXSetup and ifConnected true, getSw 0 for every index, getBuildNumberState
  // false, so every view sees one state.
  bool isZMXSetup() const override { return true; }
  bool ifConnected() const override { return true; }
  uint8_t getSw(int) const override { return 0; }
  bool getBuildNumberState() const override { return false; }
  void changeTab(int tab) override { add("changeTab", {tab}); }
  // The bool goes into the int list and is logged as 0 or 1, as setBuildNumberState(1).
  void setBuildNumberState(bool full) override { add("setBuildNumberState", {full}); }
  void setPulldownMenu(int popup) override { add("setPulldownMenu", {popup}); }
  void closeCaution() override { add("closeCaution", {}); }
  void setOutput(int popup, int value, bool doCommand) override {
    add("setOutput", {popup, value, doCommand});
  }
  void setSliderPosition(int popup, int select) override {
    add("setSliderPosition", {popup, select});
  }
  void setMixerFrame(int entry) override { add("setMixerFrame", {entry}); }
  void setParamLabel(int index, int channel) override { add("setParamLabel", {index, channel}); }
  void setMaxMinLabel(int index, int channel) override { add("setMaxMinLabel", {index, channel}); }
  void setValueLabel(int index, int channel) override { add("setValueLabel", {index, channel}); }
  void pressBankBtn(int index) override { add("pressBankBtn", {index}); }
  void setEffectArea(int slot) override { add("setEffectArea", {slot}); }
  void hideEffectArea(int slot) override { add("hideEffectArea", {slot}); }
  // Logged like the others, and answered false for every key.
  bool keyDown2(int keyCode) override {
    add("keyDown2", {keyCode});
    return false;
  }

 private:
  // Joins the arguments with commas and no spaces, e.g. setOutput(0,2,1); with no arguments it
  // gives closeCaution().
  void add(const std::string &name, std::vector<int> arguments) {
    std::string call = name + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
      call += (i ? "," : "") + std::to_string(arguments[i]);
    log_.push_back(call + ")");
  }
  std::vector<std::string> &log_;
};

// Pictures made on the spot: a named picture is a block of one colour.
class FakePictures : public PictureSource {
 public:
  // A transparent image of the given size filled with one colour; adding the same name again
  // replaces its picture.
  void add(const juce::String &name, int width, int height, juce::Colour colour) {
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), colour);
    pictures_[name] = image;
  }
  void add(const juce::String &name, const juce::Image &image) { pictures_[name] = image; }
  // An unknown name gives a null juce::Image.
  juce::Image picture(const juce::String &name) const override {
    const auto found = pictures_.find(name);
    return found == pictures_.end() ? juce::Image() : found->second;
  }

 private:
  std::map<juce::String, juce::Image> pictures_;
};

class FakeTexts : public TextSource {
 public:
  void add(TextTable table, const juce::String &key, const juce::String &text) {
    texts_[{table, key}] = text;
  }
  // Only the exact table and key pair matches, so a key stored under the other table is not found.
  std::optional<juce::String> find(TextTable table, const juce::String &key) const override {
    const auto found = texts_.find({table, key});
    if (found == texts_.end()) return std::nullopt;
    return found->second;
  }

 private:
  std::map<std::pair<TextTable, juce::String>, juce::String> texts_;
};

// Entries "<popup>:<entry>"; each text lookup is logged as "text(p,e)".
class FakeEntries : public PopupEntries {
 public:
  explicit FakeEntries(std::vector<std::string> &log) : log_(log) {}
  void setCount(int popup, int count) { counts_[popup] = count; }
  // A popup with no count set has 0 entries, so all its lookups give no text.
  int count(int popup) const override {
    const auto found = counts_.find(popup);
    return found == counts_.end() ? 0 : found->second;
  }
  std::optional<juce::String> text(int popup, int entry) const override {
    // Logged before the range check, so out-of-range lookups also show in the log.
    log_.push_back("text(" + std::to_string(popup) + "," + std::to_string(entry) + ")");
    if (entry < 0 || entry >= count(popup)) return std::nullopt;
    // Entries 0 to count − 1 give text such as 5:1.
    return juce::String(popup) + ":" + juce::String(entry);
  }

 private:
  std::vector<std::string> &log_;
  std::map<int, int> counts_;
};

// The component drawn into an image of its own size, on transparent.
inline juce::Image render(juce::Component &component) {
  // An ARGB image the component's size, cleared to transparent.
  juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
  juce::Graphics g(image);
  // true ignores the component's own alpha level, so pixels come out at full strength.
  component.paintEntireComponent(g, true);
  return image;
}

// A pointer event at `position` (the component's own coordinates) as JUCE
// would deliver it to `component`.
inline juce::MouseEvent pointerAt(juce::Component &component, juce::Point<int> position,
                                  bool buttonDown = false) {
  const auto now = juce::Time::getCurrentTime();
  // Only the left button is reported as down, and only when buttonDown is set.
  const auto modifiers = buttonDown ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier)
                                    : juce::ModifierKeys();
  // The position doubles as the mouse-down position and the time as the down time, with one click,
  // not dragged, and zero pressure, orientation, rotation and tilt; the component is both event
  // component and originator.
  return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(),
                          modifiers, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now,
                          position.toFloat(), now, 1, false);
}

}  // namespace luma::setup::test
