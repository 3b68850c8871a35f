/*
 * Holds the routing values of the Input and Output pages: five USB channel routings, the output
 * (boost) level and the MIDI channel, addressed as channels 0 to 6. setOutput is the single path
 * for a change: it stores the value, updates the pop-up and, when asked, writes it through the VLT
 * setters, which may open the caution. The arrow and route pictures, the open list and the caution
 * are derived each time they are drawn from the shared ControllerState: connection, USB port,
 * switch positions, certifyLevel and current tab.
 */
#include "Setup/pages/routing_page.h"

#include "Setup/binding/wrappers.h"

namespace luma::setup {

namespace {

// Arrow pictures.
constexpr int kArrowInGray = 0;
constexpr int kArrowInBlue = 1;
constexpr int kArrowOutGray = 2;
constexpr int kArrowOutBlue = 3;
constexpr int kArrowOutLightGray = 5;
constexpr int kArrowYInput = 40;
constexpr int kArrowYOutput = 26;
// Bits of state_.certifyLevel: bit 0 lets a control-tone route draw blue, and bit 2 lets the deck
// arrows draw blue.
constexpr int32_t kCertifyControlTone = 1 << 0;
constexpr int32_t kCertifyUpperDecks = 1 << 2;

// Mixer frame of a highlighted list entry, by channel and entry.
constexpr int kMixerFrames[kUsbChannelCount][8] = {{1, 3, 3, 5, 9, 10, 11, 12},
                                                   {2, 3, 3, 6, 9, 10, 11, 12},
                                                   {3, 3, 9, 10, 11, 12, 5, 6},
                                                   {4, 4, 8, 9, 10, 11, 11, 11},
                                                   {0, 0, 0, 0, 0, 0, 0, 0}};

// Route pictures by tab and link state: {controller route, computer route}.
struct Routes {
  int controller;
  int computer;
};
// Indexed by link: 0 with no controller, 1 when connected with any certify bit set, 2 when
// connected with none.
constexpr Routes kInputRoutes[3] = {{0, 2}, {1, 5}, {5, 4}};   // none, certified, not
constexpr Routes kOutputRoutes[3] = {{6, 3}, {3, 1}, {7, 3}};  // none, certified, not

// Caution warnings.
constexpr int kWarningNoController = 0;
constexpr int kWarningPort0 = 1;
constexpr int kWarningOtherPort = 2;

}  // namespace

void RoutingPage::readStartupValues() {
  for (uint32_t channel = 0; channel < kUsbChannelCount; ++channel)
    VLT_GetCurrentUSBInputAudioIndex(kSetupProductId, channel, &output_[channel]);
  VLT_GetCurrentBoostLevelIndex(kSetupProductId, &maxLevel_);
  VLT_GetCurrentMidiChannelIndex(kSetupProductId, &midiChannel_);
}

void RoutingPage::handPopups() {
  // Walks channels 0 to 6: the five USB channels, then the output level and the MIDI channel.
  for (int channel = 0; channel <= kMidiChannelChannel; ++channel)
    views_.setPopup(channel, value(channel));
}

int RoutingPage::value(int channel) const {
  if (channel >= 0 && channel < kUsbChannelCount) return static_cast<int>(output_[channel]);
  if (channel == kOutputLevelChannel) return static_cast<int>(maxLevel_);
  if (channel == kMidiChannelChannel) return static_cast<int>(midiChannel_);
  // Any other channel reads as 0.
  return 0;
}

void RoutingPage::setOutput(int channel, int value, bool doCommand) {
  const uint32_t stored = static_cast<uint32_t>(value);
  // A channel outside 0 to 6 returns here, before the pop-up or the library is touched.
  if (channel >= 0 && channel < kUsbChannelCount)
    output_[channel] = stored;
  else if (channel == kOutputLevelChannel)
    maxLevel_ = stored;
  else if (channel == kMidiChannelChannel)
    midiChannel_ = stored;
  else
    return;
  views_.setPopup(channel, value);
  views_.repaintPopup(channel);
  // Without doCommand the value is only shown; the arrows are still redrawn because they depend on
  // the routing.
  if (!doCommand) {
    setArrowImage();
    return;
  }
  if (channel < kUsbChannelCount) {
    const VLTResult result = VLT_SetUSBInputAudio(kSetupProductId, channel, stored);
    const bool controlTone = VLT_IsControlToneUSBInputAudioIndex(kSetupProductId, channel, stored);
    // The caution opens only for a control-tone choice, and then only when the library answers
    // with the routing warning or the USB port and the channel's switch do not match. Example:
    // connected on port 0 with switch position 7 on that channel gives kWarningPort0.
    if (controlTone && (result == VLT_RESULT_ROUTING_WARNING ||
                        !isMatchedUsbPortAndInputSw(state_.usbPort, state_.sw[channel]))) {
      const int warning = !state_.connected()   ? kWarningNoController
                          : state_.usbPort == 0 ? kWarningPort0
                                                : kWarningOtherPort;
      setCaution(channel, warning, VLT_RESULT_ROUTING_WARNING);
    }
    setArrowImage();
  } else if (channel == kOutputLevelChannel) {
    VLT_SetBoostLevelIndex(kSetupProductId, maxLevel_);
    setArrowImage();
  } else {
    // The MIDI channel does not affect the pictures, so no arrows are redrawn.
    VLT_SetMidiChannelIndex(kSetupProductId, midiChannel_);
  }
}

bool RoutingPage::isMatchedUsbPortAndInputSw(int port, int s) {
  // Port 0 matches switch positions 6, 17 and 18, and port 1 matches 7, 21 and 22; any other port
  // matches none.
  if (port == 0) return s == 6 || s == 17 || s == 18;
  if (port == 1) return s == 7 || s == 21 || s == 22;
  return false;
}

bool RoutingPage::matched(int switchIndex) const {
  // Also false while no controller is connected.
  return state_.connected() && isMatchedUsbPortAndInputSw(state_.usbPort, state_.sw[switchIndex]);
}

// Arrows 1 and 2 of the Output page: the channel's choice decides whether a
// matched route carries the control tone.
int RoutingPage::outputArrow(int switchIndex, int channel) const {
  if (!matched(switchIndex)) return kArrowOutGray;
  const bool controlTone =
      VLT_IsControlToneUSBInputAudioIndex(kSetupProductId, channel, output_[channel]);
  // A route without control tone draws blue as soon as it matches; with control tone the certify
  // bit decides, so certifyLevel 4, for instance, gives light gray.
  if (!controlTone) return kArrowOutBlue;
  return (state_.certifyLevel & kCertifyControlTone) ? kArrowOutBlue : kArrowOutLightGray;
}

int RoutingPage::deckArrow(int switchIndex) const {
  if (!matched(switchIndex)) return kArrowOutGray;
  return (state_.certifyLevel & kCertifyUpperDecks) ? kArrowOutBlue : kArrowOutLightGray;
}

void RoutingPage::setArrowImage() {
  // Off the routing tabs the arrows are hidden entirely.
  if (!state_.onRoutingTab()) {
    views_.showArrows(std::nullopt);
    return;
  }
  ArrowPictures pictures;
  if (state_.currentTab == kInputTab) {
    const int first = matched(0) ? kArrowInBlue : kArrowInGray;
    const int second = matched(1) ? kArrowInBlue : kArrowInGray;
    // On the Input tab arrows 4 and 5 repeat arrows 1 and 2, and arrow 3 follows the connection
    // alone.
    pictures.arrows = {first, second, state_.connected() ? kArrowInBlue : kArrowInGray, first,
                       second};
    pictures.arrowY = kArrowYInput;
    pictures.connection = 0;
  } else {
    // Output arrows 1 and 2 pair switch 0 with channel 0 and switch 1 with channel 1.
    pictures.arrows = {outputArrow(0, 0), outputArrow(1, 1),
                       state_.connected() ? kArrowOutBlue : kArrowOutGray, deckArrow(0),
                       deckArrow(1)};
    pictures.arrowY = kArrowYOutput;
    pictures.connection = 1;
  }
  views_.showArrows(pictures);
}

void RoutingPage::setRouteImage() {
  if (!state_.onRoutingTab()) {
    views_.showRoutes(std::nullopt, std::nullopt);
    return;
  }
  // Example: connected with certifyLevel 0 gives link 2, so the Input tab shows routes 5 and 4.
  const int link = !state_.connected() ? 0 : state_.certifyLevel != 0 ? 1 : 2;
  const Routes routes = state_.currentTab == kInputTab ? kInputRoutes[link] : kOutputRoutes[link];
  views_.showRoutes(routes.controller, routes.computer);
}

void RoutingPage::setPulldownMenu(int channel, int currentEntry) {
  // Any open list is closed and its mixer frame hidden before deciding what opens next.
  if (selectMenu_ != kNoMenu) {
    views_.closeList();
    views_.showMixerFrame(std::nullopt);
  }
  // Choosing the open channel again toggles its list shut. Example: with list 3 open, channel 3
  // only closes it, while channel 2 closes list 3 and opens list 2.
  if (channel == kNoMenu || channel == selectMenu_) {
    selectMenu_ = kNoMenu;
    return;
  }
  selectMenu_ = channel;
  views_.openList(channel, currentEntry, state_.certifyLevel);
}

void RoutingPage::setMixerFrame(int entry) {
  // Frames exist only for the five USB channels' lists, so with no list open, or the level or MIDI
  // list open, nothing changes. Entries outside 0 to 7 hide the frame.
  if (selectMenu_ < 0 || selectMenu_ >= kUsbChannelCount) return;
  if (entry < 0 || entry >= 8) {
    views_.showMixerFrame(std::nullopt);
    return;
  }
  views_.showMixerFrame(kMixerFrames[selectMenu_][entry]);
}

void RoutingPage::setCaution(int channel, int warning, uint32_t result) {
  // An open caution is closed first, so only one shows at a time; its channel is remembered for
  // closeControlToneCaution.
  if (cautionOpen_) views_.closeCautionWindow();
  cautionSelector_ = channel;
  cautionOpen_ = true;
  views_.openCaution(channel, warning, result);
}

void RoutingPage::closeCaution() {
  if (!cautionOpen_) return;
  views_.closeCautionWindow();
  cautionOpen_ = false;
}

void RoutingPage::closeControlToneCaution() {
  // A remembered channel outside 0 to 4 falls back to 0; unlike matched, the connection is not
  // checked before closing.
  const int index = cautionSelector_ >= 0 && cautionSelector_ < 5 ? cautionSelector_ : 0;
  if (isMatchedUsbPortAndInputSw(state_.usbPort, state_.sw[index])) closeCaution();
}

}  // namespace luma::setup
