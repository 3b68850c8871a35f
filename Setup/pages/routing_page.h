// The Input and Output pages: the USB send channel routing, the output
// level and the MIDI channel, the route and arrow pictures drawn from the
// controller's state, the open pop-up list and the routing caution.
#pragma once

#include <array>
#include <cstdint>

#include "Setup/pages/controller_state.h"
#include "Setup/window/window_views.h"

namespace luma::setup {

inline constexpr int kNoMenu = -1;
inline constexpr int kUsbChannelCount = 5;
inline constexpr int kOutputLevelChannel = 5;
inline constexpr int kMidiChannelChannel = 6;

class RoutingPage {
 public:
  RoutingPage(ControllerState &state, WindowViews &views) : state_(state), views_(views) {}

  // Start-up: the stored routing, output level and MIDI channel (a failed
  // read leaves 0), then each pop-up gets its channel and value.
  void readStartupValues();
  void handPopups();

  // The routing hub for channels 0 to 6: stores the value, updates the
  // pop-up and, with doCommand, sends it (a control-tone choice that
  // cannot carry opens the caution).
  void setOutput(int channel, int value, bool doCommand);
  int value(int channel) const;

  // Pictures recomputed from the controller's state.
  void setArrowImage();
  void setRouteImage();

  // The open list: `channel` opens its list (the same channel again, or
  // -1, closes); `currentEntry` is the channel's value.
  void setPulldownMenu(int channel, int currentEntry);
  int openMenu() const { return selectMenu_; }
  void setMixerFrame(int entry);

  void setCaution(int channel, int warning, uint32_t result);
  void closeCaution();
  void closeControlToneCaution();
  bool cautionOpen() const { return cautionOpen_; }

  static bool isMatchedUsbPortAndInputSw(int port, int switchPosition);

  // What updateDeviceConfig sends.
  const std::array<uint32_t, kUsbChannelCount> &outputs() const { return output_; }
  uint32_t maxLevel() const { return maxLevel_; }

 private:
  bool matched(int switchIndex) const;
  int outputArrow(int switchIndex, int channel) const;
  int deckArrow(int switchIndex) const;

  ControllerState &state_;
  WindowViews &views_;
  std::array<uint32_t, kUsbChannelCount> output_{};
  uint32_t maxLevel_ = 0;
  uint32_t midiChannel_ = 0;
  int selectMenu_ = kNoMenu;
  bool cautionOpen_ = false;
  int cautionSelector_ = 0;
};

}  // namespace luma::setup
