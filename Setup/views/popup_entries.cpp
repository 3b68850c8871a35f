/*
 * Answers each pop-up's entry count and entry texts from the settings library, choosing the
 * library call by pop-up number: the five routing pop-ups pass their number as the send channel,
 * the six beat-effect pop-ups pass their slot, and the others have one call each. Two helpers wrap
 * the calls so that a failed call reads as zero entries or no text. The MIDI channel list has a
 * fixed count and builds its own texts, asking the library only whether a channel exists. Pop-up
 * numbers outside these ranges give 0 entries and no text.
 */
#include "Setup/views/popup_entries.h"

#include <cstdint>

#include "Setup/binding/wrappers.h"

namespace luma::setup {
namespace {

// The language argument that asks for the user's language.
constexpr uint32_t kUserLanguage = 99;
// The MIDI channel list is always sixteen entries long.
constexpr int kMidiChannelCount = 16;

// The count a library call writes, read only after the call has run.
template <typename Call>
int countOf(Call &&call) {
  // Starting at 0 means a call that succeeds without writing still yields an empty list.
  uint32_t count = 0;
  // Any result other than success counts as no entries.
  if (call(&count) != VLT_RESULT_SUCCESS) return 0;
  return static_cast<int>(count);
}

// The text a library call writes, read only after the call has run.
template <typename Call>
std::optional<juce::String> textOf(Call &&call) {
  const char *text = nullptr;
  // A failing call and a null text both mean the entry is drawn blank.
  if (call(&text) != VLT_RESULT_SUCCESS || text == nullptr) return std::nullopt;
  // The library's bytes are read as UTF-8 into a juce::String.
  return juce::String::fromUTF8(text);
}

}  // namespace

int LibraryPopupEntries::count(int popup) const {
  const auto pid = kSetupProductId;
  if (isRoutingPopup(popup)) {
    // Pop-ups 0 to 4 are the send channels themselves, so the number goes to the library
    // unchanged.
    const auto channel = static_cast<uint32_t>(popup);
    return countOf(
        [&](uint32_t *n) { return setup::VLT_GetNumOfInputAudioIndex(pid, channel, n); });
  }
  if (popup >= kFirstEffectPopup && popup <= kLastEffectPopup) {
    // Pop-up 9 asks for slot 0, pop-up 14 for slot 5.
    const auto slot = static_cast<uint32_t>(popup - kFirstEffectPopup);
    return countOf(
        [&](uint32_t *n) { return setup::VLT_GetNumOfFXBANKBEATEFFECTModeIndex(pid, slot, n); });
  }
  switch (popup) {
    case kOutputLevelPopup:
      return countOf([&](uint32_t *n) { return setup::VLT_GetNumOfBoostLevelIndex(pid, n); });
    case kMidiChannelPopup:
      return kMidiChannelCount;
    case kCrossfaderPopup:
      return countOf([&](uint32_t *n) { return setup::VLT_GetNumOfCROSSFADERModeIndex(pid, n); });
    case kFilterPopup:
      return countOf([&](uint32_t *n) { return setup::VLT_GetNumOfFXBANKFILTERModeIndex(pid, n); });
    case kFaderStartPopup:
      return countOf([&](uint32_t *n) { return setup::VLT_GetNumOfFaderStartModeIndex(pid, n); });
    default:
      return 0;
  }
}

std::optional<juce::String> LibraryPopupEntries::text(int popup, int entry) const {
  // A negative entry, such as no current value, gets no text before it could be made into an
  // unsigned index.
  if (entry < 0) return std::nullopt;
  const auto pid = kSetupProductId;
  const auto index = static_cast<uint32_t>(entry);
  const auto language = kUserLanguage;
  if (isRoutingPopup(popup)) {
    const auto channel = static_cast<uint32_t>(popup);
    return textOf([&](const char **t) {
      return setup::VLT_GetUSBInputAudioText(pid, channel, index, language, t);
    });
  }
  if (popup >= kFirstEffectPopup && popup <= kLastEffectPopup) {
    const auto slot = static_cast<uint32_t>(popup - kFirstEffectPopup);
    return textOf([&](const char **t) {
      return setup::VLT_GetFXBANKBEATEFFECTModeText(pid, slot, index, language, t);
    });
  }
  switch (popup) {
    case kOutputLevelPopup:
      return textOf(
          [&](const char **t) { return setup::VLT_GetBoostLevelText(pid, index, language, t); });
    case kMidiChannelPopup: {
      // The library only says whether the channel exists; the text is ours.
      const char *unused = nullptr;
      // Only the call's result is used; the text it writes is ignored.
      if (setup::VLT_GetMidiChannelText(pid, index, language, &unused) != VLT_RESULT_SUCCESS)
        return std::nullopt;
      // Index 0 is shown as CH 1, index 15 as CH 16.
      return juce::String::formatted("CH %d", entry + 1);
    }
    case kCrossfaderPopup:
      return textOf([&](const char **t) {
        return setup::VLT_GetCROSSFADERModeText(pid, index, language, t);
      });
    case kFilterPopup:
      return textOf([&](const char **t) {
        return setup::VLT_GetFXBANKFILTERModeText(pid, index, language, t);
      });
    case kFaderStartPopup:
      return textOf([&](const char **t) {
        return setup::VLT_GetFaderStartModeText(pid, index, language, t);
      });
    default:
      // Unknown pop-up numbers have no texts, matching their count of 0.
      return std::nullopt;
  }
}

}  // namespace luma::setup
