// Small fakes for the views: an owner that records what the views asked of
// it, pictures as plain colour blocks by name, and texts that remember
// which keys were drawn. JUCE runs without a display.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Setup/views/resources.h"
#include "Setup/views/view_owner.h"

namespace luma::setup::testing {

class FakeOwner : public ViewOwner {
 public:
  bool libraryLoaded = true;
  bool connected = false;
  bool buildNumberState = false;
  std::array<uint8_t, 4> switches{};
  std::vector<std::string> calls;

  bool isZMXSetup() const override { return libraryLoaded; }
  bool ifConnected() const override { return connected; }
  uint8_t getSw(int index) const override { return switches[static_cast<size_t>(index)]; }
  bool getBuildNumberState() const override { return buildNumberState; }
  void changeTab(int tab) override { calls.push_back("changeTab " + std::to_string(tab)); }
  void setBuildNumberState(bool full) override {
    calls.push_back(std::string("setBuildNumberState ") + (full ? "yes" : "no"));
  }
  void setPulldownMenu(int popup) override {
    calls.push_back("setPulldownMenu " + std::to_string(popup));
  }
  void closeCaution() override { calls.push_back("closeCaution"); }
  void setOutput(int, int, bool) override {}
  void setSliderPosition(int, int) override {}
  void setMixerFrame(int) override {}
  void setParamLabel(int, int) override {}
  void setMaxMinLabel(int, int) override {}
  void setValueLabel(int, int) override {}
  void pressBankBtn(int) override {}
  void setEffectArea(int) override {}
  void hideEffectArea(int) override {}
  bool keyDown2(int) override { return false; }
};

// Every picture is a block of one colour, `size` by name (8 x 26 otherwise).
class ColourPictures : public PictureSource {
 public:
  std::map<juce::String, juce::Colour> colours;
  std::map<juce::String, juce::Rectangle<int>> sizes;

  juce::Image picture(const juce::String &name) const override {
    const auto colour = colours.find(name);
    if (colour == colours.end()) return {};
    const auto size = sizes.find(name);
    const juce::Rectangle<int> area =
        size != sizes.end() ? size->second : juce::Rectangle<int>(8, 26);
    juce::Image image(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics(image).fillAll(colour->second);
    return image;
  }
};

class RecordingTexts : public TextSource {
 public:
  std::map<juce::String, juce::String> texts;
  mutable std::set<std::string> asked;

  std::optional<juce::String> find(TextTable, const juce::String &key) const override {
    asked.insert(key.toStdString());
    const auto text = texts.find(key);
    if (text == texts.end()) return std::nullopt;
    return text->second;
  }
  bool wasAsked(const std::string &key) const { return asked.count(key) != 0; }
};

// The component drawn into an image, as it would be on screen.
inline juce::Image render(juce::Component &component) {
  return component.createComponentSnapshot(component.getLocalBounds(), false, 1.0f);
}

// The darkest brightness (0-255) in an area of an image.
inline int darkest(const juce::Image &image, juce::Rectangle<int> area) {
  float lowest = 1.0f;
  for (int y = area.getY(); y < area.getBottom(); ++y)
    for (int x = area.getX(); x < area.getRight(); ++x)
      lowest = std::min(lowest, image.getPixelAt(x, y).getPerceivedBrightness());
  return juce::roundToInt(lowest * 255.0f);
}

}  // namespace luma::setup::testing
