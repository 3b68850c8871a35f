// The programs' own table of controllers (setup utility, agent): device
// interface references kept across calls, refilled by each enumeration and
// handed to the settings library's "Device" functions.
//
// C++ names in luma::devicetable: the same names as C exports of the
// settings library (CheckUSBAudio, openUSB, usbDeviceRef, ...) would clash
// in a program that also links a library exporting them.
#pragma once

#include <cstdint>
#include <functional>

#include "Framework/include/LUMA-K90Setup.h"
#include "protocol/usb_identity.h"

namespace luma::devicetable {

inline constexpr uint32_t kTableSize = VLT_DEVICE_TABLE_SIZE;

// Controllers of the last enumeration in discovery order, null after them.
extern VLTDeviceInterfaceRef usbDeviceRef[kTableSize];
// Counters the programs keep the count in (the setup utility in
// newNumOfDevices, the agent in numOfDevices).
extern int32_t numOfDevices;
extern int32_t newNumOfDevices;

struct Matching {
  uint16_t productId = protocol::kProductId;  // the agent's comes from Info.plist
  int32_t *count = &newNumOfDevices;          // where the count is stored
  // Called for every controller stored in the table (the agent's usage
  // collector refreshes its strings here).
  std::function<void(VLTDeviceInterfaceRef)> found;
};

// Releases the table, counts the controllers (vendor and product ID),
// stores each of them (unopened) from entry 0 on and returns the count.
uint32_t CheckUSBAudio(const Matching &matching = {});
// Releases every entry and clears it.
void ReleaseUSBAudio();
// Opens / closes the entry; a null entry gives kIOReturnError.
VLTIOReturn openUSB(uint32_t index);
void closeUSB(uint32_t index);
// The entry for 0 to 127 (may be null), null above.
VLTDeviceInterfaceRef GetUSBHandle(uint32_t index);
VLTIOReturn GetLocationID(uint32_t index, uint32_t *locationId);
// One control request on an entry's interface, without any logging;
// *length is wLength on entry and the bytes transferred on return.
VLTIOReturn DeviceRequest(VLTDeviceInterfaceRef device, uint8_t bmRequestType, uint8_t bRequest,
                          uint16_t wValue, uint16_t wIndex, void *data, uint16_t *length);

}  // namespace luma::devicetable
