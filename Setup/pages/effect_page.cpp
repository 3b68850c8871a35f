/*
 * Keeps the FX page's model of the live effect bank: a filter, and per slot a type, three slider
 * items and two switches. It moves that model between the pop-ups, sliders and switch views and
 * the library's banks through the fx catalogue and the wrappers. Each user change runs a slider or
 * switch action that updates the model and writes through writeItem, writeFilterIfChanged or
 * writeSwitch, which compare against prevItems_, prevFilter_ and prevSwitches_ to skip repeated
 * writes. readStartupValues fills the model from the controller's status or the stored live bank,
 * records it as already written and then drives every view from it. checkFxStatus polls the
 * controller, and takeStatusChange follows its changes with takingOverHardware_ set so that the
 * filter is stored without being sent back.
 */
#include "Setup/pages/effect_page.h"

#include <algorithm>

#include "Setup/binding/wrappers.h"
#include "common/fx_catalogue/fx_catalogue.h"

namespace luma::setup {

namespace {

constexpr uint32_t kEffectKind = 0;
constexpr uint32_t kLanguage = 99;
constexpr uint8_t kUnreadFilter = 255;
constexpr uint8_t kInvalidated = 255;
// The banks sendBanksToController replays; the live bank is not among them.
constexpr uint32_t kStoredBanks[] = {0, 1};
constexpr bool kSend = true;
constexpr bool kStoreOnly = false;
// Fields are minimum, maximum, ticks and ticks-only, as built at configureSlider: the filter
// parameter slider runs 0 to 8 with 9 ticks and stops only on ticks.
constexpr SliderRange kFilterSliderRange{0, 8, 9, true};
// setSlider clamps this into any configured range, so with a beat range of 0 to 10 the slider
// lands on 0.
constexpr int kSoftwareBeatPosition = -3;
constexpr int kSoftwareParameter = 0;
// The order takeStatusChange visits switches: switchOf maps 0 to Q5 and 1 to smoothing, matching
// kind().
constexpr int kSwitchKinds[] = {0, 1};

// The first index into switches_, switchEnabled_, switchState_ and prevSwitches_.
constexpr size_t kind(EffectSwitch which) {
  return which == EffectSwitch::kQ5 ? 0 : 1;
}
constexpr EffectSwitch switchOf(int index) {
  return index == 0 ? EffectSwitch::kQ5 : EffectSwitch::kSmoothing;
}

// Filter and out-of-range channels give a slot outside 0..kEffectSlots-1, which isSlot rejects.
int slotOf(int channel) {
  return channel - kFirstEffectChannel;
}
bool isSlot(int slot) {
  return slot >= 0 && slot < kEffectSlots;
}
uint32_t u(int value) {
  return static_cast<uint32_t>(value);
}
uint8_t byte(uint32_t value) {
  return static_cast<uint8_t>(value);
}

}  // namespace

EffectPage::EffectPage(WindowViews &views, EffectViews &effectViews,
                       const ControllerPresence &presence, platform::Clock &clock)
    : views_(views), effectViews_(effectViews), presence_(presence), clock_(clock) {
  // Each record starts tagged with the live bank, its own slot and item and value 0; switches
  // start in the live bank at 0 and are all enabled until a type says otherwise.
  for (int item = 0; item < 4; ++item)
    for (int slot = 0; slot < kEffectSlots; ++slot)
      items_[item][slot] = {byte(kLiveBank), byte(u(slot)), byte(u(item)), 0};
  for (auto &perKind : switches_) perKind.fill({byte(kLiveBank), 0});
  for (auto &perKind : switchEnabled_) perKind.fill(true);
}

const SwitchRecord &EffectPage::switchRecord(EffectSwitch which, int slot) const {
  return switches_[kind(which)][slot];
}

bool EffectPage::switchEnabled(EffectSwitch which, int slot) const {
  return switchEnabled_[kind(which)][slot];
}

const SliderState &EffectPage::slider(int channel, int item) const {
  // Uses find, not operator[], so asking never creates an entry; an unseen slider reads as a
  // default SliderState.
  static const SliderState none;
  const auto found = sliders_.find({channel, item});
  return found == sliders_.end() ? none : found->second;
}

bool EffectPage::isSoftwareEffect(int slot) const {
  // Goes by the pop-up's current index, not by the type stored in items_.
  return fx::VLT_IsFxBankAppFx(kSetupProductId, u(effectPulldownIndex_[slot]), u(slot));
}

int EffectPage::popupValue(int channel) const {
  if (channel == kFilterChannel) return filterPulldownIndex_;
  const int slot = slotOf(channel);
  // A channel that is neither the filter nor a slot gives 0.
  return isSlot(slot) ? effectPulldownIndex_[slot] : 0;
}

void EffectPage::handPopups() {
  for (int channel = kFilterChannel; channel < kFirstEffectChannel + kEffectSlots; ++channel)
    views_.setPopup(channel, popupValue(channel));
}

// ---- Writers ----

// One item of a slot goes to its bank only when it is not the item last
// written and differs from what the bank holds.
void EffectPage::writeItem(int slot, int item) {
  // prevItems_ has one record per item, not per slot, so moving slot 0 and then slot 1 to the same
  // value compares against slot 0's record; the slots differ, so it goes on to the bank check.
  const ItemRecord &record = items_[item][slot];
  ItemRecord &last = prevItems_[item];
  const bool sameAsLast = record.slot == last.slot && record.item == last.item &&
                          record.value == last.value && (item != 0 || record.bank == last.bank);
  if (sameAsLast) return;
  // Even when the record is new, the bank is read first and the write skipped if it already holds
  // this value; a failed read counts as different.
  uint32_t stored = 0;
  const bool storedEqual = fx::VLT_GetFxBankFx(kSetupProductId, record.bank, kEffectKind, u(slot),
                                               u(item), &stored) == VLT_RESULT_SUCCESS &&
                           stored == record.value;
  if (!storedEqual)
    fx::VLT_SetFxBankFx(kSetupProductId, firstController(), record.bank, kEffectKind, u(slot),
                        u(item), record.value, itemSendFlag());
  // Recorded even when the write's result failed, since that result is not checked.
  last = record;
}

// The filter is sent whenever it changed; taken over from the controller
// it is only stored.
void EffectPage::writeFilterIfChanged() {
  // Compares type and parameter only; a change of bank alone writes nothing.
  if (filter_.type == prevFilter_.type && filter_.parameter == prevFilter_.parameter) return;
  // takingOverHardware_ is set only during takeStatusChange, so controller-made filter changes are
  // stored in the live bank without being sent.
  VLT_SetFXBANKFILTERModeIndex(kSetupProductId, firstController(), filter_.bank, filter_.type,
                               filter_.parameter, takingOverHardware_ ? kStoreOnly : kSend);
  prevFilter_ = filter_;
}

void EffectPage::writeSwitch(EffectSwitch which, int slot, bool send) {
  const SwitchRecord &record = switches_[kind(which)][slot];
  if (which == EffectSwitch::kQ5)
    fx::VLT_SetFxBankFXQ5Mode(kSetupProductId, firstController(), record.bank, kEffectKind, u(slot),
                              record.value, send);
  else
    fx::VLT_SetFxBankFxSmoothingMode(kSetupProductId, firstController(), record.bank, kEffectKind,
                                     u(slot), record.value, send);
  // Marked as written whatever the write answered.
  prevSwitches_[kind(which)][slot] = record;
}

// ---- The hub's effect channels ----

void EffectPage::setOutput(int channel, int value, bool doCommand, bool shouldsend) {
  // The filter path ignores shouldsend.
  if (channel == kFilterChannel) {
    chooseFilterType(value, doCommand);
    return;
  }
  const int slot = slotOf(channel);
  if (isSlot(slot)) chooseEffect(slot, value, doCommand, shouldsend);
}

void EffectPage::chooseFilterType(int type, bool doCommand) {
  filterPulldownIndex_ = type;
  filter_.type = byte(u(type));
  views_.setPopup(kFilterChannel, type);
  views_.repaintPopup(kFilterChannel);
  // Without doCommand only the pop-up moves; with it, the slider takes the fixed range and is
  // moved to the stored parameter (clamped), and then filterAction writes it if it changed.
  if (!doCommand) return;
  effectViews_.setSliderRange(kFilterChannel, kParameterItem, kFilterSliderRange);
  sliders_[{kFilterChannel, kParameterItem}].range = kFilterSliderRange;
  setSlider(kFilterChannel, kParameterItem, filter_.parameter);
  filterAction();
}

void EffectPage::chooseEffect(int slot, int menuIndex, bool doCommand, bool shouldsend) {
  const int channel = kFirstEffectChannel + slot;
  effectPulldownIndex_[slot] = menuIndex;
  items_[0][slot].value = byte(u(menuIndex));
  views_.setPopup(channel, menuIndex);
  views_.repaintPopup(channel);
  // The type is written before the sliders are reconfigured, and the smoothing enable is looked up
  // and drawn even without doCommand.
  writeItem(slot, 0);

  switchEnabled_[kind(EffectSwitch::kSmoothing)][slot] =
      fx::VLT_IsFxBankFxSmoothingEnable(kSetupProductId, u(menuIndex), u(slot));
  drawSwitch(EffectSwitch::kSmoothing, slot);

  if (!doCommand) return;
  const bool software = fx::VLT_IsFxBankAppFx(kSetupProductId, u(menuIndex), u(slot));
  disableFxSlider(software, slot);
  if (software)
    configFxSliderLevelDepth(slot, menuIndex, shouldsend);
  else
    configFxSlider(slot, menuIndex, shouldsend);
  // With shouldsend false the sliders take only their ranges and both switches go back to the
  // type's defaults; with true the sliders move to the model's values instead.
  if (!shouldsend) resetSwitchesToDefaults(slot, menuIndex);
}

// A software effect has no beat or parameter of its own: both sliders go to
// fixed positions and are disabled.
void EffectPage::disableFxSlider(bool softwareEffect, int slot) {
  const int channel = kFirstEffectChannel + slot;
  // The fixed positions go through the actions, so the model and the bank take them before the
  // sliders are disabled; sliderMoved ignores disabled sliders afterwards.
  if (softwareEffect) {
    setSlider(channel, kBeatItem, kSoftwareBeatPosition);
    runSliderAction(channel, kBeatItem);
    setSlider(channel, kParameterItem, kSoftwareParameter);
    runSliderAction(channel, kParameterItem);
  }
  for (const int item : {kBeatItem, kParameterItem}) {
    sliders_[{channel, item}].enabled = !softwareEffect;
    effectViews_.enableSlider(channel, item, !softwareEffect);
  }
}

void EffectPage::configureSlider(int slot, int menuIndex, int item) {
  int32_t minimum = 0, maximum = 0;
  uint32_t ticks = 0;
  uint8_t ticksOnly = 0;
  // A failed lookup leaves the slider's previous range.
  if (fx::VLT_GetFxBankFxParamConfig(kSetupProductId, u(menuIndex), u(slot), u(item), &minimum,
                                     &maximum, &ticks, &ticksOnly) != VLT_RESULT_SUCCESS)
    return;
  const SliderRange range{minimum, maximum, static_cast<int>(ticks), ticksOnly != 0};
  const int channel = kFirstEffectChannel + slot;
  sliders_[{channel, item}].range = range;
  effectViews_.setSliderRange(channel, item, range);
}

// The three sliders take the type's ranges; with `moveKnob` they also move
// to the model's values and write them.
void EffectPage::configFxSlider(int slot, int menuIndex, bool moveKnob) {
  for (const int item : {kBeatItem, kParameterItem, kLevelItem})
    configureSlider(slot, menuIndex, item);
  if (!moveKnob) return;
  const int channel = kFirstEffectChannel + slot;
  int32_t position = 0;
  // The stored beat code is turned back into a slider position; if that lookup fails, the beat
  // slider keeps its position and no beat action runs.
  if (fx::VLT_GetFxBankFxBeatIndex(kSetupProductId, u(menuIndex), u(slot),
                                   items_[kBeatItem][slot].value,
                                   &position) == VLT_RESULT_SUCCESS) {
    setSlider(channel, kBeatItem, position);
    runSliderAction(channel, kBeatItem);
  }
  // The pauses go through the injected clock, so they follow whatever that clock does.
  clock_.sleepFor(kAfterSliderAction);
  setSlider(channel, kParameterItem, items_[kParameterItem][slot].value);
  runSliderAction(channel, kParameterItem);
  clock_.sleepFor(kAfterSliderAction);
  setSlider(channel, kLevelItem, items_[kLevelItem][slot].value);
  runSliderAction(channel, kLevelItem);
}

void EffectPage::configFxSliderLevelDepth(int slot, int menuIndex, bool moveKnob) {
  // A software effect configures and moves only its level slider.
  configureSlider(slot, menuIndex, kLevelItem);
  if (!moveKnob) return;
  const int channel = kFirstEffectChannel + slot;
  setSlider(channel, kLevelItem, items_[kLevelItem][slot].value);
  runSliderAction(channel, kLevelItem);
}

// A type chosen by the user starts with smoothing and Q5 off, sent at once.
void EffectPage::resetSwitchesToDefaults(int slot, int menuIndex) {
  uint32_t smoothing = 0;
  // The result is ignored; if the read fails, smoothing stays 0 and is sent as such.
  fx::VLT_GetFxBankDefaultFxSmoothing(kSetupProductId, kEffectKind, u(menuIndex), &smoothing);
  SwitchRecord &tail = switches_[kind(EffectSwitch::kSmoothing)][slot];
  if (fx::VLT_SetFxBankFxSmoothingMode(kSetupProductId, firstController(), tail.bank, kEffectKind,
                                       u(slot), smoothing, kSend) != VLT_RESULT_INVALID_ARGUMENT) {
    tail.value = byte(smoothing);
    prevSwitches_[kind(EffectSwitch::kSmoothing)][slot] = tail;
    updateSwitches(EffectSwitch::kSmoothing);
  }
  uint32_t q5 = 0;
  fx::VLT_GetFxBankDefaultFXQ5Mode(kSetupProductId, kEffectKind, u(menuIndex), &q5);
  SwitchRecord &hold = switches_[kind(EffectSwitch::kQ5)][slot];
  if (fx::VLT_SetFxBankFXQ5Mode(kSetupProductId, firstController(), hold.bank, kEffectKind, u(slot),
                                q5, kSend) != VLT_RESULT_INVALID_ARGUMENT) {
    hold.value = byte(q5);
    prevSwitches_[kind(EffectSwitch::kQ5)][slot] = hold;
    updateSwitches(EffectSwitch::kQ5);
  }
}

void EffectPage::setSliderPosition(int channel, int entry) {
  // A negative entry is ignored. For the filter, the entry is not used: the default comes from the
  // current filter type.
  if (entry < 0) return;
  if (channel == kFilterChannel) {
    uint32_t parameter = 0;
    fx::VLT_GetFxBankFilterDefaultParam(kSetupProductId, filter_.type, &parameter);
    setSlider(kFilterChannel, kParameterItem, static_cast<int>(parameter));
    filterAction();
    return;
  }
  const int slot = slotOf(channel);
  if (!isSlot(slot)) return;
  for (const int item : {kBeatItem, kParameterItem, kLevelItem}) {
    int32_t value = 0;
    // The result is ignored; a failed lookup leaves value 0, which setSlider then clamps into the
    // range.
    fx::VLT_GetFxBankFxDefaultParamIndex(kSetupProductId, u(entry), u(slot), u(item), &value);
    setSlider(channel, item, value);
    runSliderAction(channel, item);
    // The next change of this item is written even when it repeats a value.
    prevItems_[item].value = kInvalidated;
  }
}

// ---- Sliders ----

void EffectPage::setSlider(int channel, int item, int value) {
  // operator[] creates the slider on first use.
  SliderState &state = sliders_[{channel, item}];
  // A slider keeps its value inside its range, once it has one.
  if (state.range.minimum < state.range.maximum)
    value = std::clamp(value, state.range.minimum, state.range.maximum);
  state.value = value;
  effectViews_.setSliderValue(channel, item, value);
}

void EffectPage::sliderMoved(int channel, int item, int value) {
  if (!slider(channel, item).enabled) return;
  setSlider(channel, item, value);
  runSliderAction(channel, item);
}

// Item 0 has no slider and runs no action.
void EffectPage::runSliderAction(int channel, int item) {
  if (channel == kFilterChannel) {
    filterAction();
    return;
  }
  const int slot = slotOf(channel);
  if (!isSlot(slot)) return;
  if (item == kBeatItem) beatAction(slot);
  if (item == kParameterItem) parameterAction(slot);
  if (item == kLevelItem) levelAction(slot);
}

// The beat slider's position stands for a controller beat code.
void EffectPage::beatAction(int slot) {
  const int channel = kFirstEffectChannel + slot;
  const int position = slider(channel, kBeatItem).value;
  const uint32_t menuIndex = u(effectPulldownIndex_[slot]);
  fx::OptionalText text;
  // The label comes from the position, while the stored value is the code looked up from it; if
  // that lookup fails the previous code stays, and writeItem then skips it as unchanged.
  if (fx::VLT_GetFxBankFxParamValueText(kSetupProductId, menuIndex, u(slot), kBeatItem, position,
                                        kLanguage, &text) == VLT_RESULT_SUCCESS &&
      text)
    setLabel(channel, kBeatItem, SliderLabel::kValue, text);
  uint32_t code = items_[kBeatItem][slot].value;
  if (fx::VLT_GetFxBankFxBeatValue(kSetupProductId, menuIndex, u(slot), position, &code) ==
      VLT_RESULT_SUCCESS)
    items_[kBeatItem][slot].value = byte(code);
  writeItem(slot, kBeatItem);
}

void EffectPage::parameterAction(int slot) {
  const int channel = kFirstEffectChannel + slot;
  const int value = slider(channel, kParameterItem).value;
  fx::OptionalText text;
  if (fx::VLT_GetFxBankFxParamValueText(kSetupProductId, u(effectPulldownIndex_[slot]), u(slot),
                                        kParameterItem, value, kLanguage,
                                        &text) == VLT_RESULT_SUCCESS &&
      text)
    setLabel(channel, kParameterItem, SliderLabel::kValue, text);
  // The slider value is narrowed to a byte, so only values 0 to 255 keep their meaning.
  items_[kParameterItem][slot].value = byte(u(value));
  writeItem(slot, kParameterItem);
}

void EffectPage::levelAction(int slot) {
  const int channel = kFirstEffectChannel + slot;
  const int value = slider(channel, kLevelItem).value;
  fx::OptionalText text;
  if (fx::VLT_GetFxBankFxParamValueText(kSetupProductId, u(effectPulldownIndex_[slot]), u(slot),
                                        kLevelItem, value, kLanguage,
                                        &text) == VLT_RESULT_SUCCESS &&
      text)
    setLabel(channel, kLevelItem, SliderLabel::kValue, text);
  items_[kLevelItem][slot].value = byte(u(value));
  writeItem(slot, kLevelItem);
}

void EffectPage::filterAction() {
  // The filter is written before its label is updated; the label is refreshed even when nothing
  // was written.
  filter_.parameter = byte(u(slider(kFilterChannel, kParameterItem).value));
  writeFilterIfChanged();
  fx::OptionalText text;
  if (fx::VLT_GetFxBankFilterParamValueText(kSetupProductId, filter_.type, filter_.parameter,
                                            kLanguage, &text) == VLT_RESULT_SUCCESS)
    setLabel(kFilterChannel, kParameterItem, SliderLabel::kValue, text);
}

// ---- Switches ----

void EffectPage::switchClicked(EffectSwitch which, int slot) {
  // An out-of-range slot or a disabled switch leaves the state untoggled.
  if (!isSlot(slot) || !switchEnabled(which, slot)) return;
  bool &state = switchState_[kind(which)][slot];
  state = !state;
  switchAction(which, slot);
}

// A switch writes its flag when the flag or the bank differs from the one
// last written; switch writes always reach the controller.
void EffectPage::switchAction(EffectSwitch which, int slot) {
  if (!switchEnabled(which, slot)) return;
  SwitchRecord &record = switches_[kind(which)][slot];
  // The model follows the on/off state; the comparison includes the bank, so the same flag written
  // into another bank is rewritten.
  record.value = switchState_[kind(which)][slot] ? 1 : 0;
  const SwitchRecord &last = prevSwitches_[kind(which)][slot];
  if (record.bank != last.bank || record.value != last.value) writeSwitch(which, slot, kSend);
  drawSwitch(which, slot);
}

void EffectPage::updateSwitches(EffectSwitch which) {
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    // Only a stored value of 1 counts as on; any other value draws and writes as off.
    switchState_[kind(which)][slot] = switches_[kind(which)][slot].value == 1;
    switchAction(which, slot);
  }
}

void EffectPage::drawSwitch(EffectSwitch which, int slot) {
  const bool enabled = switchEnabled(which, slot);
  // A disabled switch shows the disabled picture whatever its state.
  const char *picture = !enabled                          ? "P32_radiobtn_dis"
                        : switchState_[kind(which)][slot] ? "P32_radiobtn_on"
                                                          : "P32_radiobtn_off";
  effectViews_.showSwitch(which, slot, picture, enabled);
}

// ---- Start-up ----

void EffectPage::readStartupValues(bool connected) {
  uint32_t type = kUnreadFilter, parameter = kUnreadFilter;
  // If this read fails, filter_ keeps the values it had before.
  if (VLT_GetFXBANKFILTERModeIndex(kSetupProductId, kLiveBank, &type, &parameter) ==
      VLT_RESULT_SUCCESS) {
    filter_.type = byte(type);
    filter_.parameter = byte(parameter);
  }
  fx::FxStatusRecord record{};
  // The controller's status is used only when connected and the status read succeeds; otherwise
  // the stored live bank is read instead.
  if (connected && fx::VLT_GetFXBankFxStatus(kSetupProductId, firstController(), kLiveBank,
                                             kEffectKind, &record) == VLT_RESULT_SUCCESS) {
    takeStatus(fx::readFxBankStatus(record));
    clock_.sleepFor(kAfterStatusRead);
  } else {
    readSavedSlots(kLiveBank);
  }
  // What was just read is what the live bank and the controller hold.
  prevFilter_ = filter_;
  // Marking the read values as written lets the next two calls skip filter and switch writes; item
  // writes are still checked against the bank by writeItem.
  prevSwitches_ = switches_;
  chooseFilterType(filter_.type, true);
  chooseAllSlotsFromModel();
}

void EffectPage::takeStatus(const fx::FxBankStatus &status) {
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    // The status is indexed slot first, the model item first.
    for (int item = 0; item < 4; ++item) items_[item][slot].value = status.items[slot][item];
    switches_[kind(EffectSwitch::kQ5)][slot].value = status.q5Mode[slot];
    switches_[kind(EffectSwitch::kSmoothing)][slot].value = status.smoothing[slot];
  }
}

// The items and flags of a bank, each only when its read succeeds.
void EffectPage::readSavedSlots(uint32_t bank) {
  // Failed reads leave the model's old values, so a bank with failing reads recalls as a mix of
  // old and new.
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    for (int item = 0; item < 4; ++item) {
      uint32_t value = 0;
      if (fx::VLT_GetFxBankFx(kSetupProductId, bank, kEffectKind, u(slot), u(item), &value) ==
          VLT_RESULT_SUCCESS)
        items_[item][slot].value = byte(value);
    }
    uint32_t flag = 0;
    if (fx::VLT_GetCurrentFxBankFXQ5Mode(kSetupProductId, bank, kEffectKind, u(slot), &flag) ==
        VLT_RESULT_SUCCESS)
      switches_[kind(EffectSwitch::kQ5)][slot].value = byte(flag);
    if (fx::VLT_GetCurrentFxBankFxSmoothingMode(kSetupProductId, bank, kEffectKind, u(slot),
                                                &flag) == VLT_RESULT_SUCCESS)
      switches_[kind(EffectSwitch::kSmoothing)][slot].value = byte(flag);
  }
}

void EffectPage::chooseAllSlotsFromModel() {
  for (int slot = 0; slot < kEffectSlots; ++slot)
    setOutput(kFirstEffectChannel + slot, items_[0][slot].value, true, true);
  updateSwitches(EffectSwitch::kQ5);
  updateSwitches(EffectSwitch::kSmoothing);
}

// ---- Status of the controller ----

bool EffectPage::checkFxStatus(int device, uint32_t toggle, VLTDeviceInterfaceRef handle) {
  // Returns true when a poll is due and the device index is valid, even if the read then fails; it
  // returns false when the poll is skipped.
  if (toggle % kStatusPollEvery != 0) return false;
  if (device < 0 || device >= static_cast<int>(lastRecord_.size())) return false;
  fx::FxStatusRecord record{};
  if (fx::VLT_GetFXBankFxStatus(kSetupProductId, handle, kLiveBank, kEffectKind, &record) !=
      VLT_RESULT_SUCCESS)
    return true;
  // lastRecord_ is kept per device; the first poll compares against a default record.
  if (lastRecord_[device] == record) return true;
  takeStatusChange(fx::readFxBankStatus(record), handle);
  lastRecord_[device] = record;
  return true;
}

// Changes made on the controller: the page follows and the live bank
// stores them; nothing goes back to the controller.
void EffectPage::takeStatusChange(const fx::FxBankStatus &status, VLTDeviceInterfaceRef handle) {
  // Set for the filter and items only; it is cleared before the switches, which are stored
  // explicitly with kStoreOnly below.
  takingOverHardware_ = true;
  if (status.filterType != filter_.type || status.filterParameter != filter_.parameter) {
    filter_.type = status.filterType;
    filter_.parameter = status.filterParameter;
    chooseFilterType(filter_.type, true);
    prevFilter_ = filter_;
  }
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    bool differs = false;
    // Any single differing item makes the whole slot be taken again.
    for (int item = 0; item < 4; ++item)
      differs = differs || status.items[slot][item] != items_[item][slot].value;
    if (!differs) continue;
    for (int item = 0; item < 4; ++item) items_[item][slot].value = status.items[slot][item];
    setOutput(kFirstEffectChannel + slot, items_[0][slot].value, true, true);
    // prevItems_ takes this slot's records, so the writes the slot just triggered are not
    // repeated.
    for (int item = 0; item < 4; ++item) prevItems_[item] = items_[item][slot];
  }
  takingOverHardware_ = false;
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    for (const int index : kSwitchKinds) {
      const EffectSwitch which = switchOf(index);
      const uint8_t flag = index == 0 ? status.q5Mode[slot] : status.smoothing[slot];
      SwitchRecord &record = switches_[kind(which)][slot];
      // An unchanged flag is skipped; a flag of 1 draws as on.
      if (flag == record.value) continue;
      record.value = flag;
      prevSwitches_[kind(which)][slot] = record;
      if (which == EffectSwitch::kQ5)
        fx::VLT_SetFxBankFXQ5Mode(kSetupProductId, handle, record.bank, kEffectKind, u(slot), flag,
                                  kStoreOnly);
      else
        fx::VLT_SetFxBankFxSmoothingMode(kSetupProductId, handle, record.bank, kEffectKind, u(slot),
                                         flag, kStoreOnly);
      switchState_[kind(which)][slot] = flag == 1;
      drawSwitch(which, slot);
    }
  }
}

void EffectPage::sendBanksToController(VLTDeviceInterfaceRef firstController) const {
  // Filter first, then each slot's items, Q5 and smoothing, for bank 0 and then bank 1; results
  // are ignored, so a failure does not stop the rest.
  for (const uint32_t bank : kStoredBanks) {
    VLT_SetCurrentFxBankFilter(kSetupProductId, firstController, bank);
    for (uint32_t slot = 0; slot < kEffectSlots; ++slot) {
      VLT_SetCurrentFxBankBFX(kSetupProductId, firstController, bank, slot);
      VLT_SetCurrentFxBankBFXQ5Mode(kSetupProductId, firstController, bank, slot);
      VLT_SetCurrentFxBankBFXSmoothingMode(kSetupProductId, firstController, bank, slot);
    }
  }
}

// ---- Page visibility and hover ----

void EffectPage::fxbankHide(bool hide) {
  // Every stored label is re-evaluated, because a label is drawn only while the page is shown.
  shown_ = !hide;
  views_.showPageControls(PageControls::kEffects, shown_);
  for (const auto &[key, text] : labels_)
    showLabel(std::get<0>(key), std::get<1>(key), std::get<2>(key));
}

void EffectPage::setEffectArea(int slot) {
  // The frame is shown only while the page is shown, but hidden whatever the page's state.
  if (shown_ && isSlot(slot)) effectViews_.showEffectFrame(slot, true);
}

void EffectPage::hideEffectArea(int slot) {
  if (isSlot(slot)) effectViews_.showEffectFrame(slot, false);
}

}  // namespace luma::setup
