// The controller's vendor requests (protocol/vendor_requests.h): one setting
// write and one status read. The exported sending and reading functions of
// the public header are thin wrappers over these two.
#pragma once

#include <cstdint>

#include "Framework/include/LUMA-K90Setup.h"

namespace luma::framework::request {

VLTIOReturn settingWrite(VLTDeviceInterfaceRef device, uint16_t wIndex, uint16_t wValue);
VLTIOReturn statusRead(VLTDeviceInterfaceRef device, uint16_t wIndex, uint16_t wValue, void *buffer,
                       uint16_t *length);

}  // namespace luma::framework::request
