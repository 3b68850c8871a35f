// The FX page's bank buttons: BANK A and BANK B recall a stored bank into
// the live bank (sliders, switches and the controller follow), SAVE asks
// which bank to write the live bank into.
#include "Setup/binding/wrappers.h"
#include "Setup/pages/effect_page.h"
#include "Setup/pages/save_bank_order.h"
#include "common/fx_catalogue/fx_catalogue.h"

namespace luma::setup {

namespace {

// Passed as the effect-kind argument of every fx catalogue call in this file.
constexpr uint32_t kEffectKind = 0;
// A stored filter whose type or parameter reads as this value counts as unset.
constexpr uint32_t kNoFilter = 255;
// A recalled filter that reads as unset becomes this one.
constexpr uint32_t kRecalledFilterType = 0;
// Both values are replaced even when only one was unset: a bank holding type 3 and parameter 255
// recalls as type 0, parameter 8.
constexpr uint32_t kRecalledFilterParameter = 8;
constexpr bool kSend = true;

uint32_t u(int value) {
  return static_cast<uint32_t>(value);
}

}  // namespace

void EffectPage::pressBankBtn(int index) {
  // Indexes 0 and 1 recall at once and kSaveBankButton only opens the question, whose answer
  // arrives later in saveQuestionAnswered; any other index does nothing.
  if (index == 0 || index == 1) recallBank(u(index));
  if (index == kSaveBankButton)
    effectViews_.openSaveQuestion(saveButtonTitles(readSystemVersion()));
}

void EffectPage::recallBank(uint32_t source) {
  uint32_t type = 0, parameter = 0;
  // The filter is applied only when its read succeeds, otherwise the page keeps its current
  // filter; setOutput then goes to chooseFilterType with doCommand, which writes the live filter
  // only if it changed.
  if (VLT_GetFXBANKFILTERModeIndex(kSetupProductId, source, &type, &parameter) ==
      VLT_RESULT_SUCCESS) {
    if (type == kNoFilter || parameter == kNoFilter) {
      type = kRecalledFilterType;
      parameter = kRecalledFilterParameter;
    }
    filter_.type = static_cast<uint8_t>(type);
    filter_.parameter = static_cast<uint8_t>(parameter);
    setOutput(kFilterChannel, static_cast<int>(type), true, false);
  }
  // Stored items and switches are copied into the model and then pushed through every slot's type,
  // sliders and switches.
  readSavedSlots(source);
  chooseAllSlotsFromModel();
}

void EffectPage::saveQuestionAnswered(int answer) {
  // The question closes first; a cancel, or an answer that maps to no bank, writes nothing.
  effectViews_.closeSaveQuestion();
  if (answer == kCancelSaveButton) return;
  if (const auto target = bankOfSaveAnswer(answer, readSystemVersion())) saveInto(*target);
}

void EffectPage::saveInto(uint32_t target) {
  // The filter result is not checked, so the slots are saved even when the filter write fails.
  VLT_SetFXBANKFILTERModeIndex(kSetupProductId, firstController(), target, filter_.type,
                               filter_.parameter, kSend);
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    // Items are tagged with the target bank just for this slot's write; prevItems_ then keeps
    // those tagged records. Because writeItem compares the bank only for item 0, the next type
    // write still goes through, while a repeat of the same slot, item and value for the other
    // items is skipped.
    for (int item = 0; item < 4; ++item) items_[item][slot].bank = static_cast<uint8_t>(target);
    fx::VLT_SetFxBankFxAll(kSetupProductId, firstController(), target, kEffectKind, u(slot),
                           items_[0][slot].value, items_[kBeatItem][slot].value,
                           items_[kParameterItem][slot].value, items_[kLevelItem][slot].value,
                           sendVendorCommand_);
    for (int item = 0; item < 4; ++item) {
      prevItems_[item] = items_[item][slot];
      items_[item][slot].bank = static_cast<uint8_t>(kLiveBank);
    }
    const SwitchRecord &q5 = switchRecord(EffectSwitch::kQ5, slot);
    const SwitchRecord &smoothing = switchRecord(EffectSwitch::kSmoothing, slot);
    // The switch records are neither changed nor marked as written, since these writes go to the
    // target bank, not the live one.
    fx::VLT_SetFxBankFXQ5Mode(kSetupProductId, firstController(), target, kEffectKind, u(slot),
                              q5.value, kSend);
    fx::VLT_SetFxBankFxSmoothingMode(kSetupProductId, firstController(), target, kEffectKind,
                                     u(slot), smoothing.value, kSend);
  }
}

}  // namespace luma::setup
