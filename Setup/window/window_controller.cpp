/*
 * Drives the setup window: start wires the stored settings, the device watch and the views
 * together in a fixed order, tick polls the device count and the controller's status, and
 * changeTab applies one row of kTabLayouts to the views. The routing, effect and preference parts
 * share state_ (tab, device count, certify level, switches) and the views with the controller.
 * Each user edit goes through userChange, which compares the library's failed-request count before
 * and after to decide whether the edit reached the controller. The link status is kept in link_
 * and only passed to the views by showLink when it differs from what was last shown.
 */
#include "Setup/window/window_controller.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <optional>

#include "Setup/binding/wrappers.h"
#include "Setup/pages/save_bank_order.h"
#include "Setup/pages/link_status.h"

namespace luma::setup {

namespace {

constexpr uint32_t kQuietDebugLevel = 0;
// The first four routing pop-ups (channels 0 to 3) follow the certify
// level; channel 0's shows whether its control tone is available.
constexpr int kFirstCertifiedPopup = 0;
// handCertify passes the certify level to pop-ups kFirstCertifiedPopup through
// kLastCertifiedPopup, both ends included.
constexpr int kLastCertifiedPopup = 3;
// Appended to the device name to form the notification that calls autoStart.
constexpr const char *kAutoSetupSuffix = " AutoSetup";

// Device information as the library answers it.
enum DeviceInfoField { kPort = 0, kCertify = 1, kSwitch1 = 2, kSwitch2 = 3 };

// What changeTab shows of the routing pages, by tab.
struct TabLayout {
  // When true, changeTab closes any open pop-up list before switching.
  bool closesList;
  bool outputPopups;  // USB channels 1 to 3 and the output level
  // A null picture name hides the frame or line through pictureOrHidden.
  const char *selectionFrame;
  const char *centreLine;
  bool routingPictures;
  // Passed to preferenceHide; only the Pref row leaves its controls shown.
  bool hidePreferences;
  bool hideEffects;
};
// Indexed by tab number through a clamp, so the rows must stay in tab order with About last.
constexpr TabLayout kTabLayouts[] = {
    {true, false, "p32_frame_Input", "p32_centerline", true, true, true},  // Input
    {false, true, nullptr, "p32_centerline_out", true, true, true},        // Output
    {true, false, nullptr, nullptr, false, true, false},                   // FX
    {true, false, nullptr, nullptr, false, false, true},                   // Pref
    {true, false, nullptr, nullptr, false, true, true},                    // About
};

// A null name becomes nullopt, which the show calls take as "hide".
std::optional<std::string> pictureOrHidden(const char *name) {
  if (name == nullptr) return std::nullopt;
  return std::string(name);
}

}  // namespace

WindowController::WindowController(WindowConfig config, WindowParts parts)
    : config_(std::move(config)),
      views_(parts.views),
      presence_(parts.presence),
      host_(parts.host),
      routing_(state_, parts.views),
      effects_(parts.views, parts.effectViews, parts.presence, parts.clock),
      preferences_(parts.views, parts.preferenceViews) {}

// The order matters: the tab is chosen before the views are told, hotplug starts before the first
// device count, and changeTab runs before getDeviceConfig so the About test there sees the
// starting tab.
void WindowController::start() {
  VLT_SetFrameworkDebugLevel(kSetupProductId, kQuietDebugLevel);
  // Without the library the window opens on About, and that choice is also written back to
  // initTab.
  state_.currentTab = config_.libraryLoaded ? config_.initTab : kAboutTab;
  if (!config_.libraryLoaded) config_.initTab = kAboutTab;
  host_.observeNotification(config_.deviceName + kAutoSetupSuffix, [this] { autoStart(); });
  state_.sw = {};
  placeWindow();

  routing_.readStartupValues();
  routing_.handPopups();
  views_.selectTab(state_.currentTab);
  views_.setBackFxType(0);

  presence_.startHotplug(config_.productId);
  state_.numOfDevices = presence_.checkUSBAudio();
  // With a device already present, this makes the first tick run the connect handling even though
  // the count has not changed.
  connectPending_ = state_.connected();

  // The effect values are read with vendor commands turned off and turned back on afterwards;
  // reloadSettings uses the same order.
  effects_.disableVendorCommand();
  effects_.readStartupValues(state_.connected());
  effects_.enableVendorCommand();
  effects_.handPopups();

  preferences_.readStartupValues();
  preferences_.sendStartupCurve();

  buildNumberState_ = false;
  changeTab(state_.currentTab);
  getDeviceConfig();
  timerOn_ = true;
  registerChangeCallbacks(this);
  // The first tick's connect handling reads the controller's identity.
  link_.count = state_.numOfDevices;
  showLink();
}

// ---- The state line ----

void WindowController::readControllerIdentity() {
  // Serial and firmware are cleared first, so a disconnect or a failed firmware read leaves them
  // empty or 0.
  link_.count = state_.numOfDevices;
  link_.serial.clear();
  link_.firmware = 0;
  if (!state_.connected()) return;
  link_.serial = presence_.serialNumber(0);
  uint32_t version = 0;
  if (VLT_GetFirmwareVersionIndex(kSetupProductId, &version) == VLT_RESULT_SUCCESS)
    link_.firmware = version;
}

// Only a change in the answer reaches showLink; repeated equal answers do nothing.
void WindowController::statusReadsAnswered(bool answered) {
  if (answered == answering_) return;
  answering_ = answered;
  showLink();
}

// Priority: not connected, then not answering, then several devices (count above 1), then
// connected.
void WindowController::showLink() {
  if (!state_.connected())
    link_.link = Link::kNotConnected;
  else if (!answering_)
    link_.link = Link::kNotAnswering;
  else
    link_.link = state_.numOfDevices > 1 ? Link::kSeveral : Link::kConnected;
  // The first call always shows the status, since linkShown_ starts empty; later equal statuses
  // are skipped.
  if (linkShown_ && *linkShown_ == link_) return;
  linkShown_ = link_;
  views_.showLinkStatus(link_);
}

// Example: with 7 failed requests before and 8 after, or with answering_ already false, notSent
// names the setting and the line shows "not answering"; with nothing connected the shown status is
// left alone.
template <typename Change>
void WindowController::userChange(SettingLabel setting, Change change) {
  const uint64_t failedBefore = failedRequestCount();
  change();
  if (!state_.connected()) return;
  // The settings the library broadcasts answer 100 whatever the controller
  // did: while its status reads fail, such a change did not reach it either.
  if (failedRequestCount() != failedBefore || !answering_) {
    link_.notSent = setting;
    answering_ = false;
  } else {
    link_.notSent.reset();
  }
  showLink();
}

namespace {

// Second field of SettingLabel; the two names give its two values.
constexpr bool kCommon = true;
constexpr bool kLocalizable = false;

// The label of the setting behind a pop-up list.
SettingLabel popupSetting(int popup) {
  // Popups below kOutputLevelChannel index a five-name table, USB1 for popup 0.
  if (popup >= 0 && popup < kOutputLevelChannel) {
    static constexpr const char *kUsb[] = {"USB1", "USB2", "USB3", "USB4", "USB5"};
    return {kUsb[popup], kCommon};
  }
  // The output level and the MIDI channel pop-ups share one label.
  if (popup == kOutputLevelChannel || popup == kMidiChannelChannel) return {"USB Level", kCommon};
  if (popup == kCrossfaderChannel) return {"OperationCrossfader", kLocalizable};
  if (popup == kFirstEffectChannel - 1) return {"FXFilter", kCommon};
  // The remaining effect pop-ups carry a 1-based slot, e.g. kFirstEffectChannel + 2 gives 3.
  return {"FXBeatEffect", kCommon, popup - kFirstEffectChannel + 1};
}

SettingLabel boxSetting(PreferenceBox box) {
  switch (box) {
    case PreferenceBox::kFourBeatLoop:
      return {"4BeatCheckButton", kLocalizable};
    case PreferenceBox::kPadMode:
      return {"PadModeCheckBtn", kLocalizable};
    case PreferenceBox::kHotCueCountDown:
      return {"HotCueCntDwnBtn", kLocalizable};
    case PreferenceBox::kSlowSpeedStabilizer:
      // Breaks out to the return below, which also covers any other value.
      break;
  }
  return {"SlowSpeedStabilizer", kCommon};
}

SettingLabel bankSetting(int button) {
  if (button == 0) return {"BkA", kCommon};
  if (button == 1) return {"BkB", kCommon};
  // Any index other than 0 or 1 is taken as the save button.
  return {"SAVEBTN", kLocalizable};
}

}  // namespace

void WindowController::placeWindow() {
  // Uses the saved origin, or the centred one when none is stored.
  host_.moveWindow(savedWindowOrigin(config_.settingsPath, host_.centredOrigin()));
}

void WindowController::tick() {
  if (!timerOn_) return;
  const int32_t found = presence_.latestCount();
  // A count change or a pending connect runs the connect handling and ends the tick, so no status
  // reads happen this time.
  if (found != state_.numOfDevices || connectPending_) {
    // Effect status reads wait kConnectHoldOffTicks connected ticks after a connect.
    invalidCount_ = kConnectHoldOffTicks;
    connectPending_ = false;
    state_.numOfDevices = found;
    const uint64_t failedBefore = failedRequestCount();
    getDeviceConfig();
    readControllerIdentity();
    // The controller counts as answering when the config and identity reads added no failed
    // requests.
    answering_ = failedRequestCount() == failedBefore;
    updateDeviceConfig();
    // The connect handling sent every setting again.
    link_.notSent.reset();
    showLink();
    return;
  }
  // The hold-off only counts down while a device is connected.
  if (state_.connected() && invalidCount_ > 0) --invalidCount_;
  TickFlags flags;
  const uint64_t failedBefore = failedRequestCount();
  bool asked = false;
  // Device info is read only on the routing tabs; effect status only after the hold-off.
  for (int device = 0; device < state_.numOfDevices; ++device) {
    if (state_.onRoutingTab()) {
      getDeviceInfo(device, flags);
      asked = true;
    }
    if (invalidCount_ == 0 &&
        effects_.checkFxStatus(device, toggle_, presence_.handle(static_cast<uint32_t>(device))))
      asked = true;
  }
  // Only ticks that asked something can change the answering state, so idle ticks keep the last
  // answer.
  if (asked) statusReadsAnswered(failedRequestCount() == failedBefore);
  // A switch move redraws the arrows and closes the control tone caution.
  if (flags.update && state_.onRoutingTab()) {
    routing_.setArrowImage();
    views_.repaintBack();
    routing_.closeControlToneCaution();
  }
  if (flags.certify && state_.onRoutingTab()) {
    views_.repaintBack();
    routing_.setArrowImage();
    routing_.setRouteImage();
  }
  // toggle_ advances every running tick and is passed to checkFxStatus.
  ++toggle_;
}

// state_ is shared, so with several devices the last one read sets port, certify level and
// switches.
void WindowController::getDeviceInfo(int device, TickFlags &flags) {
  const int32_t oldCertify = state_.certifyLevel;
  uint32_t info[4] = {};
  if (VLT_GetDeviceInfoDevice(kSetupProductId, presence_.handle(static_cast<uint32_t>(device)),
                              info) == VLT_RESULT_SUCCESS) {
    state_.usbPort = static_cast<uint8_t>(info[kPort]);
    state_.certifyLevel = static_cast<int32_t>(info[kCertify]);
    std::array<uint8_t, 4> &seen = inputSelector_[static_cast<size_t>(device)];
    for (int s = 0; s < 2; ++s) {
      const uint8_t position = static_cast<uint8_t>(info[kSwitch1 + s]);
      if (position != seen[s]) seen[s] = position;
      // Only a change against state_.sw marks the tick for an update, not a change against the
      // per-device record.
      if (position != state_.sw[s]) {
        state_.sw[s] = position;
        flags.update = true;
      }
    }
  } else {
    // A failed read drops the certify level to 0, which counts as a change when it was not 0.
    state_.certifyLevel = 0;
  }
  if (state_.certifyLevel != oldCertify) {
    handCertify();
    flags.certify = true;
  }
}

// Pushes state_.certifyLevel to the background and to the certified routing pop-ups.
void WindowController::handCertify() {
  views_.setBackCertify(state_.certifyLevel);
  for (int popup = kFirstCertifiedPopup; popup <= kLastCertifiedPopup; ++popup)
    views_.setPopupCertify(popup, state_.certifyLevel);
}

void WindowController::getDeviceConfig() {
  const bool aboutShown = state_.currentTab >= kAboutTab;
  if (state_.connected()) {
    // The firmware version is read once while About is shown; the repeated changeTab then redraws
    // About.
    if (versionNumber_ == 0 && aboutShown) {
      uint32_t version = 0;
      VLT_GetFirmwareVersionIndex(kSetupProductId, &version);
      versionNumber_ = version;
      views_.setBackFirmVer(versionNumber_);
      changeTab(kAboutTab);
    }
    uint32_t info[4] = {};
    // Asked without a device handle, unlike the per-device reads in tick.
    if (VLT_GetDeviceInfoDevice(kSetupProductId, nullptr, info) == VLT_RESULT_SUCCESS) {
      state_.usbPort = static_cast<uint8_t>(info[kPort]);
      state_.certifyLevel = static_cast<int32_t>(info[kCertify]);
      // Slots 2 and 3 repeat the two switch positions, and slot 4 is 0.
      state_.sw = {static_cast<uint8_t>(info[kSwitch1]), static_cast<uint8_t>(info[kSwitch2]),
                   static_cast<uint8_t>(info[kSwitch1]), static_cast<uint8_t>(info[kSwitch2]), 0};
      views_.setBackUsbPort(state_.usbPort);
    } else {
      state_.certifyLevel = 0;
    }
    handCertify();
  } else {
    if (versionNumber_ != 0 && aboutShown) {
      versionNumber_ = 0;
      views_.setBackNoFirmVer();
      changeTab(kAboutTab);
    }
    if (state_.certifyLevel != 0) {
      state_.certifyLevel = 0;
      handCertify();
    }
    state_.sw = {};
    // state_ keeps kNoUsbPort while the background is given 0.
    state_.usbPort = kNoUsbPort;
    views_.setBackUsbPort(0);
  }
  // Whatever the connection, the first two pop-ups, the routes, the background and the connection
  // view are redrawn.
  views_.repaintPopup(0);
  views_.repaintPopup(1);
  routing_.setArrowImage();
  routing_.setRouteImage();
  views_.repaintBack();
  views_.repaintConnection();
  routing_.closeControlToneCaution();
}

void WindowController::updateDeviceConfig() {
  // With a device connected, sends the routing outputs of channels 0 to 2, the boost level, the
  // preferences and the banks of the first device.
  if (!state_.connected()) return;
  VLTDeviceInterfaceRef first = presence_.handle(0);
  const auto &outputs = routing_.outputs();
  for (uint32_t channel = 0; channel < 3; ++channel)
    VLT_SetUSBInputAudio(kSetupProductId, channel, outputs[channel]);
  VLT_SetBoostLevelIndex(kSetupProductId, routing_.maxLevel());
  preferences_.sendToController();
  effects_.sendBanksToController(first);
}

void WindowController::changeTab(int tab) {
  views_.hideEffectFrames();
  // Out-of-range tabs use the nearest row, but state_.currentTab keeps the tab as given.
  const TabLayout &layout = kTabLayouts[std::clamp(tab, 0, kAboutTab)];
  if (layout.closesList) setPulldownMenu(kNoMenu);
  state_.currentTab = tab;
  routing_.setArrowImage();
  routing_.setRouteImage();
  // On the Output tab only channels 0 to 2 and the output level are shown; every other tab hides
  // all of these pop-ups.
  for (int channel = 0; channel <= kMidiChannelChannel; ++channel) {
    const bool outputPopup = channel <= 2 || channel == kOutputLevelChannel;
    views_.showPopup(channel, layout.outputPopups && outputPopup);
  }
  views_.showSelectionFrame(pictureOrHidden(layout.selectionFrame));
  views_.showCentreLine(pictureOrHidden(layout.centreLine));
  views_.showRoutingPictures(layout.routingPictures);
  preferences_.preferenceHide(layout.hidePreferences);
  effects_.fxbankHide(layout.hideEffects);
  // Showing About re-reads the firmware version each time.
  if (tab >= kAboutTab) showFirmware();
  views_.setBackTab(tab);
}

void WindowController::showFirmware() {
  if (state_.connected()) {
    uint32_t version = 0;
    VLT_GetFirmwareVersionIndex(kSetupProductId, &version);
    versionNumber_ = version;
    views_.setBackFirmVer(versionNumber_);
  } else {
    versionNumber_ = 0;
    views_.setBackNoFirmVer();
  }
}

void WindowController::quit() {
  // Saves the tab and window origin before the window goes; clearing timerOn_ stops later ticks.
  saveWindowState(config_.settingsPath, state_.currentTab, host_.windowOrigin());
  unregisterChangeCallbacks();
  presence_.releaseUSBAudio();
  timerOn_ = false;
  host_.terminate();
}

// Selects the tab strip and applies the About layout, since selectTab only moves the strip.
void WindowController::about() {
  closeCaution();
  setBuildNumberState(true);
  views_.selectTab(kAboutTab);
  changeTab(kAboutTab);
}

void WindowController::reloadSettings() {
  routing_.readStartupValues();
  routing_.handPopups();
  effects_.disableVendorCommand();
  effects_.readStartupValues(state_.connected());
  effects_.enableVendorCommand();
  effects_.handPopups();
  preferences_.readStartupValues();
  // Shown only: whoever changed the settings has sent them.
  preferences_.setCrossfaderMode(static_cast<int>(preferences_.values().crossFaderMode), false);
  // Reapplies the current tab's layout to the reloaded values.
  changeTab(state_.currentTab);
}

void WindowController::autoStart() {
  removeLaunchRequest(config_.settingsPath);
}

uint8_t WindowController::getSw(int index) const {
  // Indices outside state_.sw give 0.
  if (index < 0 || index >= static_cast<int>(state_.sw.size())) return 0;
  return state_.sw[static_cast<size_t>(index)];
}

// Routing owns channels up to the MIDI channel, preferences the crossfader, effects the rest.
int WindowController::popupValue(int channel) const {
  if (channel <= kMidiChannelChannel) return routing_.value(channel);
  if (channel == kCrossfaderChannel) return static_cast<int>(preferences_.values().crossFaderMode);
  return effects_.popupValue(channel);
}

void WindowController::setPulldownMenu(int popup) {
  // A negative popup, as when closing, passes 0 as the value.
  routing_.setPulldownMenu(popup, popup >= 0 ? popupValue(popup) : 0);
}

void WindowController::setOutput(int popup, int value, bool doCommand) {
  // A user edit: goes through userChange so a failed send shows in the state line.
  userChange(popupSetting(popup), [&] { applyOutput(popup, value, doCommand); });
}

void WindowController::applyOutput(int popup, int value, bool doCommand) {
  // Same split as popupValue; the last argument to effects_ is false here.
  if (popup >= 0 && popup <= kMidiChannelChannel)
    routing_.setOutput(popup, value, doCommand);
  else if (popup == kCrossfaderChannel)
    preferences_.setCrossfaderMode(value, doCommand);
  else
    effects_.setOutput(popup, value, doCommand, false);
}

void WindowController::onCheckBox(PreferenceBox box, bool on) {
  userChange(boxSetting(box), [&] { preferences_.onCheckBox(box, on); });
}

void WindowController::onRadioButton(PreferencePair pair, RadioButton button, bool on) {
  const SettingLabel setting{
      pair == PreferencePair::kTimeMode ? "SelectTimeMode" : "RpmButtonMode", kLocalizable};
  userChange(setting, [&] { preferences_.onRadioButton(pair, button, on); });
}

void WindowController::onSliderChange(PreferenceSlider slider, int value) {
  const SettingLabel setting{
      slider == PreferenceSlider::kLoopLength ? "4BeatButton" : "CrossFaderRange", kLocalizable};
  userChange(setting, [&] { preferences_.onSliderChange(slider, value); });
}

// A change another program made: shown, not the user's change.
void WindowController::setOutput(uint32_t output, uint32_t value, bool doCommand) {
  // Skips userChange, so the link status and notSent stay as they are.
  applyOutput(static_cast<int>(output), static_cast<int>(value), doCommand);
}

// These effect label and area calls go straight to effects_ without touching the link status.
void WindowController::setSliderPosition(int popup, int select) {
  effects_.setSliderPosition(popup, select);
}
void WindowController::setParamLabel(int index, int channel) {
  effects_.setParamLabel(index, channel);
}
void WindowController::setMaxMinLabel(int index, int channel) {
  effects_.setMaxMinLabel(index, channel);
}
void WindowController::setValueLabel(int index, int channel) {
  effects_.setValueLabel(index, channel);
}
void WindowController::setEffectArea(int slot) {
  effects_.setEffectArea(slot);
}
void WindowController::hideEffectArea(int slot) {
  effects_.hideEffectArea(slot);
}

void WindowController::effectSliderMoved(int channel, int item, int value) {
  userChange(popupSetting(channel), [&] { effects_.sliderMoved(channel, item, value); });
}
void WindowController::effectSwitchClicked(EffectSwitch which, int slot) {
  // The slot label is 1-based: slot 0 becomes 1.
  const SettingLabel setting{which == EffectSwitch::kQ5 ? "Q5Mode" : "SMOOTHING", kCommon,
                             slot + 1};
  userChange(setting, [&] { effects_.switchClicked(which, slot); });
}
void WindowController::saveQuestionAnswered(int button) {
  userChange({"SAVEBTN", kLocalizable},
             [&] { effects_.saveQuestionAnswered(kFirstSaveButton + button); });
}

void WindowController::pressBankBtn(int index) {
  // Any open list closes first; the logo button opens the image tool and sends nothing to the
  // controller.
  setPulldownMenu(kNoMenu);
  if (index == kLogoButton)
    host_.openImageTool();
  else
    userChange(bankSetting(index), [&] { effects_.pressBankBtn(index); });
}

bool WindowController::keyDown2(int keyCode) {
  // Returns false with no list open so the key goes elsewhere; with a list open every key is
  // taken, handled or not.
  if (routing_.openMenu() == kNoMenu) return false;
  if (keyCode == juce::KeyPress::downKey) {
    views_.moveInList(1);
  } else if (keyCode == juce::KeyPress::upKey) {
    views_.moveInList(-1);
  } else if (keyCode == juce::KeyPress::returnKey) {
    // Return picks the highlighted entry in place, then closes the list.
    views_.moveInList(0);
    setPulldownMenu(kNoMenu);
  } else if (keyCode == juce::KeyPress::escapeKey) {
    setPulldownMenu(kNoMenu);
  }
  return true;
}

}  // namespace luma::setup
