// The controller's vendor requests: setting writes (bmRequestType 0x40,
// bRequest 3, no data stage) and status reads (0xC0, bRequest 0). The
// exported sending and reading functions of the public header are thin
// wrappers over these two.
#pragma once

#include <cstdint>

#include "LUMA-K90Setup.h"

namespace luma::framework::request {

inline constexpr uint8_t kWriteRequestType = 0x40;
inline constexpr uint8_t kReadRequestType = 0xC0;
inline constexpr uint8_t kSettingWrite = 3;
inline constexpr uint8_t kStatusRead = 0;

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
  kFirmwareVersion = 0xC001,
  kInputSelector = 0xC002,
  kSeratoActive = 0xC004,
  kBeatEffectStatus = 0xC005,
  kPortInfo = 0xC006,
  kStartupTool = 0x8003,
};

VLTIOReturn settingWrite(VLTDeviceInterfaceRef device, uint16_t wIndex,
                         uint16_t wValue);
VLTIOReturn statusRead(VLTDeviceInterfaceRef device, uint16_t wIndex,
                       uint16_t wValue, void *buffer, uint16_t *length);

}  // namespace luma::framework::request
