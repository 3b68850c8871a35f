// The entries of the window's pop-up lists: how many a pop-up has and the
// text of each, by pop-up number (see view_owner.h). The views ask this
// interface; the utility answers from the settings library.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace luma::setup {

// Pop-up numbers with a meaning of their own.
inline constexpr int kFirstRoutingPopup = 0;  // USB send channels 0 to 4
inline constexpr int kLastRoutingPopup = 4;
inline constexpr int kOutputLevelPopup = 5;
inline constexpr int kMidiChannelPopup = 6;
inline constexpr int kCrossfaderPopup = 7;
inline constexpr int kFilterPopup = 8;
inline constexpr int kFirstEffectPopup = 9;  // beat effect of slot (pop-up - 9)
inline constexpr int kLastEffectPopup = 14;
inline constexpr int kFaderStartPopup = 15;

inline constexpr bool isRoutingPopup(int popup) {
  return popup >= kFirstRoutingPopup && popup <= kLastRoutingPopup;
}

// The filter and the six beat-effect pop-ups; their page labels follow them.
inline constexpr bool isEffectPopup(int popup) {
  return popup >= kFilterPopup && popup <= kLastEffectPopup;
}

// The first two send channels offer the control tone as entry 0; it is shown
// unavailable while bit 0 of the controller's certify level is clear.
inline constexpr bool isUnavailableControlTone(int popup, int entry, int certifyLevel) {
  return (popup == 0 || popup == 1) && entry <= 0 && (certifyLevel & 1) == 0;
}

class PopupEntries {
 public:
  virtual ~PopupEntries() = default;
  // Number of entries; 0 when the library cannot say.
  virtual int count(int popup) const = 0;
  // Text of one entry; nothing when the library gives none (drawn blank).
  virtual std::optional<juce::String> text(int popup, int entry) const = 0;
};

// The entries as the settings library gives them, in the user's language.
class LibraryPopupEntries : public PopupEntries {
 public:
  int count(int popup) const override;
  std::optional<juce::String> text(int popup, int entry) const override;
};

}  // namespace luma::setup
