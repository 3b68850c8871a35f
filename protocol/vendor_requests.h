// The controller's vendor control requests on the default pipe: setting
// writes (no data stage) and status reads, with their wIndex identifiers.
#pragma once

#include <cstdint>

namespace luma::protocol {

inline constexpr uint8_t kWriteRequestType = 0x40;  // vendor, host to device
inline constexpr uint8_t kReadRequestType = 0xC0;   // vendor, device to host
inline constexpr uint8_t kSettingWrite = 3;         // bRequest of every write
inline constexpr uint8_t kStatusRead = 0;           // bRequest of every read

// Setting identifiers (wIndex of the writes).
enum SettingIndex : uint16_t {
  kMixerOutput = 0xC002,
  kUsbOutputLevel = 0xC003,
  kMidiChannel = 0xC004,
  kMidiKeyMode = 0xC005,
  kFilterMode = 0xC20D,
  kBeatEffectMode = 0xC20E,
  kBeatEffectTail = 0xC210,
  kCrossfaderCutLag = 0xC211,
  kLoopButtonType = 0xC212,
  kFaderStart = 0xC213,
  kPadMode = 0xC214,
  kCrossfaderFade = 0xC215,
  kControlToneLevel = 0xC21E,
  kBeatEffectQ5Mode = 0xC21F,
  kLoopButtonLength = 0xC223,
  kTimeMode = 0xC226,
  kHotCueCountdown = 0xC227,
  kRpmButtonMode = 0xC22D,
  kSlowSpeedStabilizer = 0xC22E,
};

// Status identifiers (wIndex of the reads).
enum StatusIndex : uint16_t {
  kFirmwareVersion = 0xC001,   // wValue 0, 2 bytes
  kInputSelector = 0xC002,     // wValue = channel (1 or 2), 2 bytes
  kSeratoActive = 0xC004,      // wValue 0, 2 bytes
  kBeatEffectStatus = 0xC005,  // wValue = bank code << 8, the effect record
  kPortInfo = 0xC006,          // wValue 0, 2 bytes
  kStartupTool = 0x8003,       // wValue 0, 2 bytes; 1 asks for the utility
};

// Answer length of the two-byte status reads.
inline constexpr uint16_t kShortStatusLength = 2;

}  // namespace luma::protocol
