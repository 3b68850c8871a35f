// The FX page's slider labels: names, units, end labels and values, from
// the effect catalogue for the type a pop-up shows. A label is drawn only
// when it has a text and the page is shown; the filter has no unit label
// and a software effect shows no beat or parameter value.
#include "Setup/binding/wrappers.h"
#include "Setup/pages/effect_page.h"
#include "common/fx_catalogue/fx_catalogue.h"
#include "common/fx_catalogue/fx_lookup.h"

namespace luma::setup {

namespace {

// The language argument of every catalogue text call on this page.
constexpr uint32_t kLanguage = 99;
// The three slider items in drawing order; item 0 holds the effect type and has no slider.
constexpr int kSliderItems[] = {kBeatItem, kParameterItem, kLevelItem};

uint32_t u(int value) {
  return static_cast<uint32_t>(value);
}

}  // namespace

void EffectPage::setLabel(int channel, int item, SliderLabel label,
                          const std::optional<std::string> &text) {
  // Stored before drawing so that showLabel and fxbankHide read it from labels_; a nullopt clears
  // the text but keeps the key.
  labels_[{channel, item, label}] = text;
  showLabel(channel, item, label);
}

void EffectPage::showLabel(int channel, int item, SliderLabel label) {
  // operator[] inserts an empty entry for an unseen key, so a label that was never set is drawn
  // hidden and without text.
  const std::optional<std::string> &text = labels_[{channel, item, label}];
  bool shown = shown_ && text && !text->empty();
  if (channel == kFilterChannel && label == SliderLabel::kUnit) shown = false;
  const int slot = channel - kFirstEffectChannel;
  // For example, with slot 1 on a software effect, its beat and parameter value labels are hidden
  // while its level value label still shows.
  if (slot >= 0 && slot < kEffectSlots && label == SliderLabel::kValue && item != kLevelItem &&
      isSoftwareEffect(slot))
    shown = false;
  effectViews_.setSliderLabel(channel, item, label, text, shown);
}

// index is the pop-up's menu index. For the filter only the parameter name changes; a failed
// lookup leaves the old names as they were.
void EffectPage::setParamLabel(int index, int channel) {
  fx::OptionalText beat, parameter, level;
  if (channel == kFilterChannel) {
    if (fx::VLT_GetFxBankFilterParamNameText(kSetupProductId, u(index), kLanguage, &parameter) ==
        VLT_RESULT_SUCCESS)
      setLabel(channel, kParameterItem, SliderLabel::kName, parameter);
    return;
  }
  const int slot = channel - kFirstEffectChannel;
  if (slot < 0 || slot >= kEffectSlots) return;
  if (fx::VLT_GetFxBankFxParamNameText(kSetupProductId, u(index), u(slot), kLanguage, &beat,
                                       &parameter, &level) != VLT_RESULT_SUCCESS)
    return;
  // The names are replaced together, so a nullopt name from the catalogue clears that label.
  setLabel(channel, kBeatItem, SliderLabel::kName, beat);
  setLabel(channel, kParameterItem, SliderLabel::kName, parameter);
  // The catalogue names no third slider: it is every effect's level or depth.
  if (!level || level->empty()) level = fx::detail::localizedCommonText("FXLevelName");
  setLabel(channel, kLevelItem, SliderLabel::kName, level);
}

void EffectPage::setMaxMinLabel(int index, int channel) {
  fx::OptionalText unit, minimum, maximum;
  // Sets all three end labels of one item together, so unit, minimum and maximum always come from
  // the same lookup.
  const auto take = [&](int item) {
    setLabel(channel, item, SliderLabel::kUnit, unit);
    setLabel(channel, item, SliderLabel::kMinimum, minimum);
    setLabel(channel, item, SliderLabel::kMaximum, maximum);
  };
  if (channel == kFilterChannel) {
    if (fx::VLT_GetFxBankFilterParamUnitText(kSetupProductId, u(index), kLanguage, &unit, &minimum,
                                             &maximum) == VLT_RESULT_SUCCESS)
      take(kParameterItem);
    return;
  }
  const int slot = channel - kFirstEffectChannel;
  if (slot < 0 || slot >= kEffectSlots) return;
  for (const int item : kSliderItems) {
    // Reset before each lookup so that a call leaving an output untouched cannot carry the
    // previous item's text into this one.
    unit = minimum = maximum = std::nullopt;
    if (fx::VLT_GetFxBankFxParamUnitText(kSetupProductId, u(slot), u(index), u(item), kLanguage,
                                         &unit, &minimum, &maximum) == VLT_RESULT_SUCCESS)
      take(item);
  }
}

void EffectPage::setValueLabel(int index, int channel) {
  fx::OptionalText text;
  if (channel == kFilterChannel) {
    // The value text comes from the slider's current position, so it has to run after the slider
    // has been moved.
    if (fx::VLT_GetFxBankFilterParamValueText(kSetupProductId, u(index),
                                              slider(channel, kParameterItem).value, kLanguage,
                                              &text) == VLT_RESULT_SUCCESS)
      setLabel(channel, kParameterItem, SliderLabel::kValue, text);
    return;
  }
  const int slot = channel - kFirstEffectChannel;
  if (slot < 0 || slot >= kEffectSlots) return;
  for (const int item : kSliderItems) {
    // Reset for the same reason as in setMaxMinLabel: a text left over from the previous item
    // would otherwise be reused.
    text = std::nullopt;
    if (fx::VLT_GetFxBankFxParamValueText(kSetupProductId, u(index), u(slot), u(item),
                                          slider(channel, item).value, kLanguage,
                                          &text) == VLT_RESULT_SUCCESS)
      setLabel(channel, item, SliderLabel::kValue, text);
  }
}

}  // namespace luma::setup
