#include "Setup/pages/effect_page.h"

#include "Setup/binding/wrappers.h"

namespace luma::setup {

namespace {

constexpr uint32_t kEffectKind = 0;
constexpr uint32_t kUnreadFilter = 255;
constexpr uint32_t kStoredBanks[] = {0, 1};
constexpr bool kStoreOnly = false;

}  // namespace

void EffectPage::readStartupValues(VLTDeviceInterfaceRef firstController, bool connected) {
  uint32_t type = kUnreadFilter;
  uint32_t parameter = kUnreadFilter;
  if (VLT_GetFXBANKFILTERModeIndex(kSetupProductId, kLiveBank, &type, &parameter) ==
      VLT_RESULT_SUCCESS) {
    live_.filterType = type;
    live_.filterParameter = parameter;
  }
  fx::FxStatusRecord record{};
  if (connected && fx::VLT_GetFXBankFxStatus(kSetupProductId, firstController, kLiveBank,
                                             kEffectKind, &record) == VLT_RESULT_SUCCESS) {
    const fx::FxBankStatus status = fx::readFxBankStatus(record);
    for (int slot = 0; slot < kEffectSlots; ++slot) {
      for (int item = 0; item < 4; ++item) live_.items[slot][item] = status.items[slot][item];
      live_.q5Mode[slot] = status.q5Mode[slot];
      live_.smoothing[slot] = status.smoothing[slot];
    }
    clock_.sleepFor(kAfterStatusRead);
    return;
  }
  readSavedSlots();
}

void EffectPage::readSavedSlots() {
  for (uint32_t slot = 0; slot < kEffectSlots; ++slot) {
    for (uint32_t item = 0; item < 4; ++item)
      fx::VLT_GetFxBankFx(kSetupProductId, kLiveBank, kEffectKind, slot, item,
                          &live_.items[slot][item]);
    fx::VLT_GetCurrentFxBankFxSmoothingMode(kSetupProductId, kLiveBank, kEffectKind, slot,
                                            &live_.smoothing[slot]);
    fx::VLT_GetCurrentFxBankFXQ5Mode(kSetupProductId, kLiveBank, kEffectKind, slot,
                                     &live_.q5Mode[slot]);
  }
}

int EffectPage::popupValue(int channel) const {
  if (channel == kFilterChannel) return static_cast<int>(live_.filterType);
  const int slot = channel - kFirstEffectChannel;
  if (slot >= 0 && slot < kEffectSlots) return static_cast<int>(live_.items[slot][0]);
  return 0;
}

void EffectPage::handPopups() {
  for (int channel = kFilterChannel; channel < kFirstEffectChannel + kEffectSlots; ++channel)
    views_.setPopup(channel, popupValue(channel));
}

void EffectPage::checkFxStatus(int device, uint32_t toggle, VLTDeviceInterfaceRef handle) {
  if (toggle % kStatusPollEvery != 0) return;
  if (device < 0 || device >= static_cast<int>(lastRecord_.size())) return;
  fx::FxStatusRecord record{};
  if (fx::VLT_GetFXBankFxStatus(kSetupProductId, handle, kLiveBank, kEffectKind, &record) !=
      VLT_RESULT_SUCCESS)
    return;
  if (lastRecord_[device] == record) return;
  takeStatusChange(fx::readFxBankStatus(record), handle);
  lastRecord_[device] = record;
}

// Changes made on the controller: the model and the pop-ups follow; Q5 and
// smoothing changes are stored in the live bank without being sent back.
void EffectPage::takeStatusChange(const fx::FxBankStatus &status, VLTDeviceInterfaceRef handle) {
  if (status.filterType != live_.filterType || status.filterParameter != live_.filterParameter) {
    live_.filterType = status.filterType;
    live_.filterParameter = status.filterParameter;
    views_.setPopup(kFilterChannel, popupValue(kFilterChannel));
    views_.repaintPopup(kFilterChannel);
  }
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    bool itemsDiffer = false;
    for (int item = 0; item < 4; ++item)
      itemsDiffer = itemsDiffer || status.items[slot][item] != live_.items[slot][item];
    if (itemsDiffer) {
      for (int item = 0; item < 4; ++item) live_.items[slot][item] = status.items[slot][item];
      views_.setPopup(kFirstEffectChannel + slot, popupValue(kFirstEffectChannel + slot));
      views_.repaintPopup(kFirstEffectChannel + slot);
    }
  }
  for (uint32_t slot = 0; slot < kEffectSlots; ++slot) {
    if (status.q5Mode[slot] != live_.q5Mode[slot]) {
      live_.q5Mode[slot] = status.q5Mode[slot];
      fx::VLT_SetFxBankFXQ5Mode(kSetupProductId, handle, kLiveBank, kEffectKind, slot,
                                live_.q5Mode[slot], kStoreOnly);
    }
    if (status.smoothing[slot] != live_.smoothing[slot]) {
      live_.smoothing[slot] = status.smoothing[slot];
      fx::VLT_SetFxBankFxSmoothingMode(kSetupProductId, handle, kLiveBank, kEffectKind, slot,
                                       live_.smoothing[slot], kStoreOnly);
    }
  }
}

void EffectPage::sendBanksToController(VLTDeviceInterfaceRef firstController) const {
  for (const uint32_t bank : kStoredBanks) {
    VLT_SetCurrentFxBankFilter(kSetupProductId, firstController, bank);
    for (uint32_t slot = 0; slot < kEffectSlots; ++slot) {
      VLT_SetCurrentFxBankBFX(kSetupProductId, firstController, bank, slot);
      VLT_SetCurrentFxBankBFXQ5Mode(kSetupProductId, firstController, bank, slot);
      VLT_SetCurrentFxBankBFXSmoothingMode(kSetupProductId, firstController, bank, slot);
    }
  }
}

void EffectPage::fxbankHide(bool hide) {
  views_.showPageControls(PageControls::kEffects, !hide);
}

}  // namespace luma::setup
