/*
 * Gives each routing pop-up's button frame. The output-level and MIDI-channel pop-ups have fixed
 * frames, and numbers below zero or past the MIDI pop-up's give an empty rectangle.
 */
#include "Setup/views/routing_layout.h"

#include "Setup/views/popup_entries.h"

namespace luma::setup::routing {

namespace {

constexpr int kMidiChannelX = 195;
constexpr int kMidiChannelY = 10;
constexpr int kMidiChannelWidth = 86;

}  // namespace

juce::Rectangle<int> popupFrame(int channel) {
  if (channel == kOutputLevelPopup) return {kPopupX, kOutputLevelPopupY, kPopupWidth, kPopupHeight};
  if (channel == kMidiChannelPopup)
    return {kMidiChannelX, kMidiChannelY, kMidiChannelWidth, kPopupHeight};
  if (channel < 0 || channel > kMidiChannelPopup) return {};
  // The other pop-ups step down one row each, so channel 2 gives y = 319 − 2·32 = 255.
  return {kPopupX, kFirstPopupY - kRowStep * channel, kPopupWidth, kPopupHeight};
}

}  // namespace luma::setup::routing
