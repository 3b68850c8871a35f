#include "Setup/views/popup_entries.h"

#include <cstdint>

#include "Setup/binding/wrappers.h"

namespace luma::setup {
namespace {

// The language argument that asks for the user's language.
constexpr uint32_t kUserLanguage = 99;
// The MIDI channel list is always sixteen entries long.
constexpr int kMidiChannelCount = 16;

int countFrom(VLTResult result, uint32_t count) {
  return result == VLT_RESULT_SUCCESS ? static_cast<int>(count) : 0;
}

std::optional<juce::String> textFrom(VLTResult result, const char *text) {
  if (result != VLT_RESULT_SUCCESS || text == nullptr) return std::nullopt;
  return juce::String::fromUTF8(text);
}

}  // namespace

int LibraryPopupEntries::count(int popup) const {
  uint32_t count = 0;
  const auto pid = kSetupProductId;
  if (isRoutingPopup(popup))
    return countFrom(setup::VLT_GetNumOfInputAudioIndex(pid, static_cast<uint32_t>(popup), &count),
                     count);
  if (popup >= kFirstEffectPopup && popup <= kLastEffectPopup) {
    const auto slot = static_cast<uint32_t>(popup - kFirstEffectPopup);
    return countFrom(setup::VLT_GetNumOfFXBANKBEATEFFECTModeIndex(pid, slot, &count), count);
  }
  switch (popup) {
    case kOutputLevelPopup:
      return countFrom(setup::VLT_GetNumOfBoostLevelIndex(pid, &count), count);
    case kMidiChannelPopup:
      return kMidiChannelCount;
    case kCrossfaderPopup:
      return countFrom(setup::VLT_GetNumOfCROSSFADERModeIndex(pid, &count), count);
    case kFilterPopup:
      return countFrom(setup::VLT_GetNumOfFXBANKFILTERModeIndex(pid, &count), count);
    case kFaderStartPopup:
      return countFrom(setup::VLT_GetNumOfFaderStartModeIndex(pid, &count), count);
    default:
      return 0;
  }
}

std::optional<juce::String> LibraryPopupEntries::text(int popup, int entry) const {
  if (entry < 0) return std::nullopt;
  const char *text = nullptr;
  const auto pid = kSetupProductId;
  const auto index = static_cast<uint32_t>(entry);
  if (isRoutingPopup(popup))
    return textFrom(setup::VLT_GetUSBInputAudioText(pid, static_cast<uint32_t>(popup), index,
                                                    kUserLanguage, &text),
                    text);
  if (popup >= kFirstEffectPopup && popup <= kLastEffectPopup) {
    const auto slot = static_cast<uint32_t>(popup - kFirstEffectPopup);
    return textFrom(
        setup::VLT_GetFXBANKBEATEFFECTModeText(pid, slot, index, kUserLanguage, &text), text);
  }
  switch (popup) {
    case kOutputLevelPopup:
      return textFrom(setup::VLT_GetBoostLevelText(pid, index, kUserLanguage, &text), text);
    case kMidiChannelPopup:
      // The library only says whether the channel exists; the text is ours.
      if (setup::VLT_GetMidiChannelText(pid, index, kUserLanguage, &text) != VLT_RESULT_SUCCESS)
        return std::nullopt;
      return juce::String::formatted("CH %d", entry + 1);
    case kCrossfaderPopup:
      return textFrom(setup::VLT_GetCROSSFADERModeText(pid, index, kUserLanguage, &text), text);
    case kFilterPopup:
      return textFrom(setup::VLT_GetFXBANKFILTERModeText(pid, index, kUserLanguage, &text), text);
    case kFaderStartPopup:
      return textFrom(setup::VLT_GetFaderStartModeText(pid, index, kUserLanguage, &text), text);
    default:
      return std::nullopt;
  }
}

}  // namespace luma::setup
