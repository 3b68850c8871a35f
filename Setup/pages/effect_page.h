// The FX page: the live bank's filter and six effect slots with their
// pop-ups, sliders, Q5 and smoothing switches and labels. Every edit goes to
// the live bank through the library (sent to the controller while vendor
// commands are enabled); banks A and B are recalled into the live bank and
// saved from it; once a second the controller's effect status is read and
// changes made on the hardware are taken over.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "Framework/include/LUMA-K90Setup.h"
#include "Setup/pages/effect_views.h"
#include "Setup/window/window_host.h"
#include "Setup/window/window_views.h"
#include "common/fx_catalogue/fx_bank_calls.h"
#include "platform/clock.h"

namespace luma::setup {

inline constexpr int kFilterChannel = 8;
inline constexpr int kFirstEffectChannel = 9;
inline constexpr int kEffectSlots = 6;
inline constexpr uint32_t kLiveBank = 2;
inline constexpr int kStatusPollEvery = 5;  // ticks
inline constexpr std::chrono::milliseconds kAfterStatusRead{10};
inline constexpr std::chrono::milliseconds kAfterSliderAction{10};
inline constexpr int kSaveBankButton = 2;

// One item of a slot as last set or written: bank, slot, item (0 effect,
// 1 beat code, 2 parameter, 3 level/depth) and value.
struct ItemRecord {
  uint8_t bank = 0;
  uint8_t slot = 0;
  uint8_t item = 0;
  uint8_t value = 0;
  bool operator==(const ItemRecord &) const = default;
};

struct FilterRecord {
  uint8_t bank = 0;
  uint8_t type = 0;
  uint8_t parameter = 0;
  bool operator==(const FilterRecord &) const = default;
};

// A Q5 or smoothing flag of a slot: bank and value.
struct SwitchRecord {
  uint8_t bank = 0;
  uint8_t value = 0;
  bool operator==(const SwitchRecord &) const = default;
};

struct SliderState {
  SliderRange range;
  int value = 0;
  bool enabled = true;
};

class EffectPage {
 public:
  EffectPage(WindowViews &views, EffectViews &effectViews, const ControllerPresence &presence,
             platform::Clock &clock);

  // Edits reach the controller only while vendor commands are enabled;
  // they are disabled while the window is populated at start-up.
  void enableVendorCommand() { sendVendorCommand_ = true; }
  void disableVendorCommand() { sendVendorCommand_ = false; }
  bool isVendorCommandEnabled() const { return sendVendorCommand_; }

  // Start-up: the live bank's filter, then the controller's effect status
  // (and a short wait after it), or without a controller or on a failed
  // read the saved items and flags; then every pop-up and switch shows them.
  // What was just read is not written back.
  void readStartupValues(bool connected);
  // The filter and effect pop-ups get their channels and values.
  void handPopups();
  // Once every five ticks: the effect status of device slot `device`; a
  // record unlike the last one of that slot is taken over.
  // Answers whether it asked the controller this time.
  bool checkFxStatus(int device, uint32_t toggle, VLTDeviceInterfaceRef handle);
  // Banks A and B: filter, then per slot the effect, Q5 and smoothing.
  void sendBanksToController(VLTDeviceInterfaceRef firstController) const;

  // The hub's effect channels: 8 the filter type, 9-14 the effect of slots
  // 1-6. `shouldsend` set means the values come from a bank or the
  // controller (the sliders move to them); clear means a user's choice
  // (Q5 and smoothing go back to their defaults).
  void setOutput(int channel, int value, bool doCommand, bool shouldsend);
  // After a choice in a list: the sliders go to the new type's defaults.
  void setSliderPosition(int channel, int entry);

  // Control events.
  void sliderMoved(int channel, int item, int value);
  void switchClicked(EffectSwitch which, int slot);
  void pressBankBtn(int index);           // 0 recall A, 1 recall B, 2 save
  void saveQuestionAnswered(int answer);  // 1000, 1001, 1002 (cancel)

  // Labels, refreshed by the effect pop-ups as they draw.
  void setParamLabel(int index, int channel);
  void setMaxMinLabel(int index, int channel);
  void setValueLabel(int index, int channel);

  // Hover over an effect area.
  void setEffectArea(int slot);
  void hideEffectArea(int slot);

  void fxbankHide(bool hide);
  int popupValue(int channel) const;

  // The model, for the window and tests.
  const ItemRecord &item(int slot, int item) const { return items_[item][slot]; }
  const FilterRecord &filter() const { return filter_; }
  const SwitchRecord &switchRecord(EffectSwitch which, int slot) const;
  const SliderState &slider(int channel, int item) const;
  bool switchEnabled(EffectSwitch which, int slot) const;

 private:
  using SliderKey = std::pair<int, int>;  // channel, item
  using LabelKey = std::tuple<int, int, SliderLabel>;

  VLTDeviceInterfaceRef firstController() const { return presence_.handle(0); }
  bool itemSendFlag() const { return sendVendorCommand_ && !takingOverHardware_; }

  // Writers.
  void writeItem(int slot, int item);
  void writeFilterIfChanged();
  void writeSwitch(EffectSwitch which, int slot, bool send);

  // Choices through the hub.
  void chooseFilterType(int type, bool doCommand);
  void chooseEffect(int slot, int menuIndex, bool doCommand, bool shouldsend);
  void disableFxSlider(bool softwareEffect, int slot);
  void configFxSlider(int slot, int menuIndex, bool moveKnob);
  void configFxSliderLevelDepth(int slot, int menuIndex, bool moveKnob);
  void configureSlider(int slot, int menuIndex, int item);
  void resetSwitchesToDefaults(int slot, int menuIndex);

  // Sliders: the model's value (kept in range) shown, then the action.
  void setSlider(int channel, int item, int value);
  void runSliderAction(int channel, int item);
  void beatAction(int slot);
  void parameterAction(int slot);
  void levelAction(int slot);
  void filterAction();

  // Switches.
  void switchAction(EffectSwitch which, int slot);
  void updateSwitches(EffectSwitch which);
  void drawSwitch(EffectSwitch which, int slot);

  // Start-up, status and banks.
  void readSavedSlots(uint32_t bank);
  void takeStatus(const fx::FxBankStatus &status);
  void takeStatusChange(const fx::FxBankStatus &status, VLTDeviceInterfaceRef handle);
  void chooseAllSlotsFromModel();
  void recallBank(uint32_t source);
  void saveInto(uint32_t target);

  // Labels.
  void setLabel(int channel, int item, SliderLabel label, const std::optional<std::string> &text);
  void showLabel(int channel, int item, SliderLabel label);
  bool isSoftwareEffect(int slot) const;

  WindowViews &views_;
  EffectViews &effectViews_;
  const ControllerPresence &presence_;
  platform::Clock &clock_;

  bool sendVendorCommand_ = true;
  bool takingOverHardware_ = false;
  bool shown_ = false;

  FilterRecord filter_{static_cast<uint8_t>(kLiveBank), 0, 0};
  FilterRecord prevFilter_{255, 255, 255};
  int filterPulldownIndex_ = 0;
  std::array<int, kEffectSlots> effectPulldownIndex_{};
  std::array<std::array<ItemRecord, kEffectSlots>, 4> items_{};  // [item][slot]
  std::array<ItemRecord, 4> prevItems_{};                        // whatever the slot
  std::array<std::array<SwitchRecord, kEffectSlots>, 2> switches_{};
  std::array<std::array<SwitchRecord, kEffectSlots>, 2> prevSwitches_{};
  std::array<std::array<bool, kEffectSlots>, 2> switchState_{};
  std::array<std::array<bool, kEffectSlots>, 2> switchEnabled_{};
  std::map<SliderKey, SliderState> sliders_;
  std::map<LabelKey, std::optional<std::string>> labels_;
  std::array<std::optional<fx::FxStatusRecord>, VLT_DEVICE_TABLE_SIZE> lastRecord_{};
};

}  // namespace luma::setup
