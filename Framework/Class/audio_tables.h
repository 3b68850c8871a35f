// Choices of the audio settings: USB send routing, output level, control
// tone level and the input selector positions. The tables themselves are
// the library's exported arrays (audio_tables.cpp).
#pragma once

#include <cstdint>

#include "Framework/include/LUMA-K90Setup.h"

namespace luma::framework::audio {

inline constexpr uint32_t kRoutingChannels = 3;
inline constexpr uint32_t kRoutingSources = 8;
inline constexpr uint32_t kBoostLevels = 4;
inline constexpr uint32_t kDefaultRoutingSource = 0;
inline constexpr uint32_t kDefaultBoostLevel = 3;
inline constexpr uint32_t kControlToneChannels = 2;
inline constexpr uint32_t kMaxControlToneLevel = 6;
inline constexpr uint32_t kDefaultControlToneLevel = 3;

inline uint16_t routeWord(uint32_t channel, uint32_t source) {
  return static_cast<uint16_t>(_convTable_AudioRoute[channel][source]);
}

inline const char *routeText(uint32_t channel, uint32_t source) {
  return _inputAudioRouteText[_audioIndex2Text[channel][source]];
}

inline uint16_t outputLevelWord(uint32_t index) {
  return static_cast<uint16_t>(_convTable_OutputLevel[index] * 0x100);
}

// Mixer channel (1 or 2) whose input selector belongs to a routing channel.
constexpr uint32_t mixerChannelOf(uint32_t routingChannel) {
  return routingChannel == 1 ? 2 : 1;
}

// Positions the controller may report for an input selector.
constexpr bool isValidSelectorPosition(uint32_t position) {
  return position <= 9 || (position >= 17 && position <= 24);
}

// Selector positions at which a routing of channel 0 or 1 gets the warning
// result; channel 2 never does.
constexpr bool selectorWarnsForRouting(uint32_t routingChannel, uint32_t position) {
  if (routingChannel == 2) return false;
  switch (position) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 19:
    case 20:
    case 23:
    case 24:
      return true;
    default:
      return false;
  }
}

// Sources (or direct codes) 0 and 1 get the warning result when no
// controller can be checked, on every channel.
constexpr bool warnsWithoutController(uint32_t source) {
  return source <= 1;
}

// The direct setter's check: codes 0 and 1 need the selector at 6 or 7.
constexpr bool directCodeWarns(uint32_t code, uint32_t position) {
  return code <= 1 && position != 6 && position != 7;
}

}  // namespace luma::framework::audio
