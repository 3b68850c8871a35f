// What the utility's custom views ask of the window that owns them. The
// views only draw and forward events; the window decides what each call
// means. Pop-up numbers are the ones of the pop-up entry table
// (0-4 USB send channels, 5 output level, 6 MIDI channel, 7 crossfader
// mode, 8 filter, 9-14 beat effect of slots 0-5, 15 fader start).
#pragma once

#include <cstdint>

namespace luma::setup {

class ViewOwner {
 public:
  virtual ~ViewOwner() = default;

  // Queries.
  virtual bool isZMXSetup() const = 0;  // false while the settings library is not loaded
  virtual bool ifConnected() const = 0;
  virtual uint8_t getSw(int index) const = 0;  // position of input-selector switch `index`
  virtual bool getBuildNumberState() const = 0;

  // Tabs and the About page.
  virtual void changeTab(int tab) = 0;
  virtual void setBuildNumberState(bool full) = 0;

  // Pop-up lists and the routing caution. `setPulldownMenu(-1)` closes the
  // open list; any other number opens that pop-up's list.
  virtual void setPulldownMenu(int popup) = 0;
  virtual void closeCaution() = 0;
  virtual void setOutput(int popup, int value, bool doCommand) = 0;
  virtual void setSliderPosition(int popup, int select) = 0;
  virtual void setMixerFrame(int entry) = 0;  // -1 hides the frame

  // Effect page labels, refreshed by the effect pop-ups (8-14) as they draw.
  virtual void setParamLabel(int index, int channel) = 0;
  virtual void setMaxMinLabel(int index, int channel) = 0;
  virtual void setValueLabel(int index, int channel) = 0;

  // Buttons and effect areas.
  virtual void pressBankBtn(int index) = 0;  // 0 bank A, 1 bank B, 2 save, 3 logo
  virtual void setEffectArea(int slot) = 0;
  virtual void hideEffectArea(int slot) = 0;

  // A key pressed while the window has focus, as a JUCE key code
  // (juce::KeyPress::downKey, upKey, returnKey, escapeKey, ...). Answers
  // true when an open list consumed it.
  virtual bool keyDown2(int keyCode) = 0;
};

}  // namespace luma::setup
