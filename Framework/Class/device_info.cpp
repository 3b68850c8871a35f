// Controller queries of the library itself: port information, device
// information and the firmware version.
#include <cstring>

#include "Framework/Class/call_frame.h"

using namespace luma::framework;

namespace {

// Written to the output once controller 0 is open and before the version read, so a failed read
// returns invalid-argument with 1078 left in place.
constexpr uint32_t kProvisionalFirmware = 1078;
constexpr uint32_t kCertifiedWord = 0xFFFFFFFF;

// Byte 0 of the two-byte port answer, or nullopt for a failed read.
std::optional<uint32_t> readPortByte(VLTDeviceInterfaceRef device) {
  // The answer buffer is two bytes and its length is passed in and out; only byte 0 is used.
  // Returning nullopt rather than 0 lets a failed read be told apart from a port of 0.
  uint8_t answer[2] = {0, 0};
  uint16_t length = sizeof answer;
  if (GetPortInfo(device, answer, &length) != VLT_IO_SUCCESS) return std::nullopt;
  return answer[0];
}

// Firmware version of controller 0; the output is untouched without one.
uint32_t firmwareStep(uint32_t *version) {
  // With no controller, or one that will not open, the step still reports success and the output
  // keeps whatever the caller put there.
  if (controllerCount() == 0) return VLT_RESULT_SUCCESS;
  OpenController controller(0);
  if (!controller.opened()) return VLT_RESULT_SUCCESS;
  *version = kProvisionalFirmware;
  uint8_t answer[2] = {0, 0};
  uint16_t length = sizeof answer;
  // On success the two answer bytes form the version low byte first: {0x36, 0x04} gives 0x0436 =
  // 1078.
  if (GetFirmwareVersionNumber(controller.device(), answer, &length) != VLT_IO_SUCCESS) {
    return VLT_RESULT_INVALID_ARGUMENT;
  }
  *version = static_cast<uint32_t>(answer[0]) | (static_cast<uint32_t>(answer[1]) << 8);
  return VLT_RESULT_SUCCESS;
}

}  // namespace

extern "C" {

VLTResult VLT_GetPortInfo(uint32_t pid, uint32_t *port) {
  if (pid != kProductIdentifier || port == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  *port = 0;
  // The port is zeroed before the broadcast, so 0 remains when no controller answers.
  return runCallFrame({.deviceStep = broadcastRead(readPortByte, port)});
}

VLTResult VLT_GetPortInfoDevice(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t *port) {
  if (pid != kProductIdentifier || device == nullptr || port == nullptr) {
    return VLT_RESULT_INVALID_ARGUMENT;
  }
  *port = 0;
  uint8_t answer[2] = {0, 0};
  // Reads from the given device only; the port is byte 0 of the two-byte answer, copied out by
  // accept.
  return runCallFrame({.deviceStep = deviceRead({.device = device,
                                                 .exclusive = ExclusiveAccess::EndsCall,
                                                 .read =
                                                     [&](VLTDeviceInterfaceRef d) {
                                                       uint16_t length = sizeof answer;
                                                       return GetPortInfo(d, answer, &length);
                                                     },
                                                 .accept =
                                                     [&] {
                                                       *port = answer[0];
                                                       return VLT_RESULT_SUCCESS;
                                                     }})});
}

VLTResult VLT_GetDeviceInfoDevice(uint32_t pid, VLTDeviceInterfaceRef device, uint32_t info[4]) {
  if (pid != kProductIdentifier || info == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  info[0] = 0;
  info[1] = 0;
  uint8_t port[2] = {0, 0};
  uint8_t selectors[3] = {0, 0, 0};
  // The read chains two requests and returns the first failing status, so the selector query runs
  // only after port info succeeds. On acceptance info[1] is the all-ones kCertifiedWord, and
  // info[2] and info[3] come from selector bytes 1 and 2.
  return runCallFrame(
      {.deviceStep = deviceRead({.device = device,
                                 .exclusive = ExclusiveAccess::Tolerated,
                                 .read =
                                     [&](VLTDeviceInterfaceRef d) {
                                       uint16_t length = sizeof port;
                                       const VLTIOReturn status = GetPortInfo(d, port, &length);
                                       return status != VLT_IO_SUCCESS
                                                  ? status
                                                  : GetInputSelectorInfo(d, selectors);
                                     },
                                 .accept =
                                     [&] {
                                       info[0] = port[0];
                                       info[1] = kCertifiedWord;
                                       info[2] = selectors[1];
                                       info[3] = selectors[2];
                                       return VLT_RESULT_SUCCESS;
                                     }})});
}

VLTResult VLT_GetFirmwareVersionIndex(uint32_t pid, uint32_t *version) {
  if (pid != kProductIdentifier || version == nullptr) return VLT_RESULT_INVALID_ARGUMENT;
  // The lambda captures the output pointer so firmwareStep can write the version when the frame
  // runs its device step.
  return runCallFrame({.deviceStep = [version] { return firmwareStep(version); }});
}

}  // extern "C"
