// What the window controller and its pages tell the views. The controller
// is plain C++; the application implements this with its JUCE components
// and tests with a recorder. Pop-up numbers are the channels of the pop-up
// entry table (0-4 USB send channels, 5 output level, 6 MIDI channel,
// 7 crossfader mode, 8 filter, 9-14 beat effects).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "Setup/pages/link_status.h"

namespace luma::setup {

// The pages whose own controls are shown or hidden as a whole.
enum class PageControls { kEffects, kPreferences };

// Arrow pictures of the routing pages (index into the arrow table) and the
// connection picture (0 Input, 1 Output).
struct ArrowPictures {
  std::array<int, 5> arrows{};
  int arrowY = 0;
  int connection = 0;
};

class WindowViews {
 public:
  virtual ~WindowViews() = default;

  // Tab strip.
  virtual void selectTab(int tab) = 0;

  // Background view.
  virtual void setBackTab(int page) = 0;
  virtual void setBackCertify(int32_t level) = 0;
  virtual void setBackUsbPort(int port) = 0;
  virtual void setBackFirmVer(uint32_t version) = 0;
  virtual void setBackNoFirmVer() = 0;
  virtual void setBackFxType(int type) = 0;
  virtual void repaintBack() = 0;

  // Connection view (and its flashing icon).
  virtual void repaintConnection() = 0;
  // The state line under every page.
  virtual void showLinkStatus(const LinkStatus &status) = 0;

  // Pop-up buttons.
  virtual void setPopup(int channel, int index) = 0;
  virtual void setPopupCertify(int channel, int32_t level) = 0;
  virtual void repaintPopup(int channel) = 0;
  virtual void showPopup(int channel, bool shown) = 0;

  // The open list window: opening, closing and keyboard moves
  // (-1 up, 1 down, 0 choose the highlighted entry).
  virtual void openList(int channel, int current, int32_t certifyLevel) = 0;
  virtual void closeList() = 0;
  virtual void moveInList(int direction) = 0;

  // The routing caution window.
  virtual void openCaution(int channel, int warning, uint32_t result) = 0;
  virtual void closeCautionWindow() = 0;

  // Pictures of the routing pages. Empty hides.
  virtual void showSelectionFrame(std::optional<std::string> picture) = 0;
  virtual void showCentreLine(std::optional<std::string> picture) = 0;
  virtual void showRoutingPictures(bool shown) = 0;  // computer, mixer and connection
  virtual void showRoutes(std::optional<int> controllerRoute, std::optional<int> computerRoute) = 0;
  virtual void showArrows(std::optional<ArrowPictures> arrows) = 0;
  virtual void showMixerFrame(std::optional<int> frame) = 0;

  // Effect page.
  virtual void hideEffectFrames() = 0;

  // Whole pages of controls.
  virtual void showPageControls(PageControls page, bool shown) = 0;
};

}  // namespace luma::setup
