/*
 * Builds the controller's two vendor requests on the exported DeviceRequest, so they follow its
 * logging rules. A setting write puts the value in wValue and the setting index in wIndex and
 * sends no data; a status read fills the caller's buffer. A macro defines one exported setter per
 * setting index. The status getters fix wIndex to a status index, and GetInputSelectorInfo reads
 * both mixer channels.
 */
#include "Framework/USB/vendor_requests.h"

#include "platform/io_return.h"
#include "protocol/vendor_requests.h"

namespace luma::framework::request {

using namespace protocol;

VLTIOReturn settingWrite(VLTDeviceInterfaceRef device, uint16_t wIndex, uint16_t wValue) {
  // The zero word serves as the (never read) data and as wLength 0.
  uint16_t zero = 0;
  return DeviceRequest(device, kWriteRequestType, kSettingWrite, wValue, wIndex, &zero, &zero);
}

VLTIOReturn statusRead(VLTDeviceInterfaceRef device, uint16_t wIndex, uint16_t wValue, void *buffer,
                       uint16_t *length) {
  // A null length turns into a zero-byte read instead of a rejected call, since DeviceRequest
  // refuses a null length pointer.
  uint16_t none = 0;
  return DeviceRequest(device, kReadRequestType, kStatusRead, wValue, wIndex, buffer,
                       length != nullptr ? length : &none);
}

}  // namespace luma::framework::request

using namespace luma::framework::request;

// Each expansion defines an extern "C" setter name(d, v) that writes v to the given index; e.g.
// SetPADModeSetting(d, 1) sends wIndex kPadMode with wValue 1.
#define LUMA_SETTING_WRITE(name, index)                              \
  extern "C" VLTIOReturn name(VLTDeviceInterfaceRef d, uint16_t v) { \
    return settingWrite(d, index, v);                                \
  }

LUMA_SETTING_WRITE(SetMixerOutputSetting, kMixerOutput)
LUMA_SETTING_WRITE(SetUSBOutputLevelSetting, kUsbOutputLevel)
LUMA_SETTING_WRITE(SetMidiChannelSetting, kMidiChannel)
LUMA_SETTING_WRITE(SetMidiKeyModeSetting, kMidiKeyMode)
LUMA_SETTING_WRITE(SetFXBANKFILTERModeSetting, kFilterMode)
LUMA_SETTING_WRITE(SetFXBANKBFXModeSetting, kBeatEffectMode)
LUMA_SETTING_WRITE(SetFXBANKBFXTAILSetting, kBeatEffectTail)
LUMA_SETTING_WRITE(SetCROSSFADERCUTLAGSetting, kCrossfaderCutLag)
LUMA_SETTING_WRITE(Set4BEATLOOPBUTTONTYPESetting, kLoopButtonType)
LUMA_SETTING_WRITE(SetFADERSTARTSetting, kFaderStart)
LUMA_SETTING_WRITE(SetPADModeSetting, kPadMode)
LUMA_SETTING_WRITE(SetCROSSFADERFADESetting, kCrossfaderFade)
LUMA_SETTING_WRITE(SetControlToneSignalLevel, kControlToneLevel)
LUMA_SETTING_WRITE(SetBfxQ5Mode, kBeatEffectQ5Mode)
LUMA_SETTING_WRITE(Set4BeatLoopButtonLength, kLoopButtonLength)
LUMA_SETTING_WRITE(SetTimeModeSetting, kTimeMode)
LUMA_SETTING_WRITE(SetHotCueCntDwnSetting, kHotCueCountdown)
LUMA_SETTING_WRITE(SetRpmButtonMode, kRpmButtonMode)
LUMA_SETTING_WRITE(SetSlowSpeedStabilizerMode, kSlowSpeedStabilizer)

#undef LUMA_SETTING_WRITE

extern "C" {

VLTIOReturn GetFirmwareVersionNumber(VLTDeviceInterfaceRef d, void *buf, uint16_t *length) {
  return statusRead(d, kFirmwareVersion, 0, buf, length);
}

VLTIOReturn GetSeratoActiveInfo(VLTDeviceInterfaceRef d, void *buf, uint16_t *length) {
  return statusRead(d, kSeratoActive, 0, buf, length);
}

VLTIOReturn GetPortInfo(VLTDeviceInterfaceRef d, void *buf, uint16_t *length) {
  return statusRead(d, kPortInfo, 0, buf, length);
}

VLTIOReturn GetBEATFXStatus(VLTDeviceInterfaceRef d, uint16_t wValue, void *buf, uint16_t *length) {
  return statusRead(d, kBeatEffectStatus, wValue, buf, length);
}

VLTIOReturn GetInputSelectorInfo(VLTDeviceInterfaceRef d, uint8_t *buf) {
  if (buf == nullptr) return luma::kIOReturnBadArgument;
  VLTIOReturn first = VLT_IO_SUCCESS;
  for (uint16_t channel = 1; channel <= 2; ++channel) {
    // The position is the second byte of a two-byte answer; a successful reply shorter than two
    // bytes still writes it, as 0.
    uint8_t answer[2] = {0, 0};
    uint16_t length = sizeof answer;
    const VLTIOReturn status = statusRead(d, kInputSelector, channel, answer, &length);
    if (status == VLT_IO_SUCCESS) {
      buf[channel] = answer[1];
    } else if (first == VLT_IO_SUCCESS) {
      first = status;
    }
  }
  return first;
}

}  // extern "C"
