/*
 * Implements the fakes declared in the header. A controller's device reference is the address of
 * its table pointer, so each table callback casts the reference back to its FakeController, counts
 * the call and returns whatever the test configured. The controller table only exposes the
 * controllers that were plugged at its latest enumeration. The effect functions log every status
 * read and every setter call into one process-wide FakeEffectReads, which tests reset in their
 * SetUp.
 */
#include "tests/agent/agent_fakes.h"

#include <algorithm>

#include "platform/log.h"

namespace luma::agent::testing {

namespace {

// This cast works only because `table` is the first member of FakeController and ref() hands out
// its address, so both addresses coincide.
FakeController &controllerOf(VLTDeviceInterfaceRef self) {
  return *reinterpret_cast<FakeController *>(self);
}

// Every open is counted before the configured result is returned, so tests can simulate exclusive
// access or a missing device.
VLTIOReturn fakeOpen(VLTDeviceInterfaceRef self) {
  FakeController &c = controllerOf(self);
  ++c.opens;
  return c.openResult;
}

// A close always succeeds, and tests compare the number of closes with the number of opens and
// requests.
VLTIOReturn fakeClose(VLTDeviceInterfaceRef self) {
  ++controllerOf(self).closes;
  return VLT_IO_SUCCESS;
}

// Answers only the start-up-tool read.
VLTIOReturn fakeRequest(VLTDeviceInterfaceRef self, VLTDevRequest *request) {
  // The request is counted before the configured failure is returned, so failed attempts still
  // show up in `requests`, five of them in the retry test.
  FakeController &c = controllerOf(self);
  ++c.requests;
  if (c.requestResult != VLT_IO_SUCCESS) return c.requestResult;
  // Any request whose fields differ from this exact read gets VLT_IO_ERROR rather than an answer.
  if (request->bmRequestType != 0xC0 || request->bRequest != 0 || request->wIndex != 0x8003 ||
      request->wLength != 2) {
    return VLT_IO_ERROR;
  }
  // The length check above ensures the caller asked for two bytes: the answer, then a zero byte,
  // with the whole length reported as done.
  auto *bytes = static_cast<uint8_t *>(request->pData);
  bytes[0] = c.startupToolAnswer;
  bytes[1] = 0;
  request->wLenDone = 2;
  return VLT_IO_SUCCESS;
}

// Only the open, close and request entries are filled in; every other entry is null.
const VLTDeviceInterface kFakeTable = {fakeOpen, fakeClose, fakeRequest, nullptr, nullptr, nullptr,
                                       nullptr,  nullptr,   nullptr,     nullptr, nullptr};

// The device is recorded even when the bank is rejected, and tests count these entries as reads.
// The record is copied whatever result is returned. `resultWithDevice` applies only when a device
// reference was given, so a second read with nullptr still answers `result`.
VLTResult fakeGetStatus(uint32_t, VLTDeviceInterfaceRef device, uint32_t bank, uint8_t *record) {
  FakeEffectReads &reads = fakeEffectReads();
  reads.devices.push_back(device);
  if (bank != 2) return VLT_RESULT_INVALID_ARGUMENT;
  std::copy(reads.record.begin(), reads.record.end(), record);
  if (device != nullptr && reads.resultWithDevice) return *reads.resultWithDevice;
  return reads.result;
}

// Only the temporary bank is ever stored, and never sent: anything else is
// marked so that tests see it.
void store(const std::string &what, uint32_t bank, uint32_t send) {
  // For example, store("filter(0,7)", 2, 0) appends "filter(0,7)", while bank 1 or a nonzero send
  // appends "filter(0,7) WRONG".
  fakeEffectReads().stores.push_back(what + (bank == 2 && send == 0 ? "" : " WRONG"));
}

// Each setter ignores the device, always succeeds, and records its arguments as text so tests can
// compare the order of calls.
VLTResult fakeSetFilter(uint32_t, VLTDeviceInterfaceRef, uint32_t bank, uint32_t type,
                        uint32_t depth, uint32_t send) {
  store("filter(" + std::to_string(type) + "," + std::to_string(depth) + ")", bank, send);
  return VLT_RESULT_SUCCESS;
}

VLTResult fakeSetSlotItem(uint32_t, VLTDeviceInterfaceRef, uint32_t bank, uint32_t slot,
                          uint32_t item, uint32_t value, uint32_t send) {
  store("slot(" + std::to_string(slot) + "," + std::to_string(item) + "," + std::to_string(value) +
            ")",
        bank, send);
  return VLT_RESULT_SUCCESS;
}

VLTResult fakeSetSmoothing(uint32_t, VLTDeviceInterfaceRef, uint32_t bank, uint32_t slot,
                           uint32_t value, uint32_t send) {
  store("smoothing(" + std::to_string(slot) + "," + std::to_string(value) + ")", bank, send);
  return VLT_RESULT_SUCCESS;
}

VLTResult fakeSetQ5Mode(uint32_t, VLTDeviceInterfaceRef, uint32_t bank, uint32_t slot,
                        uint32_t value, uint32_t send) {
  store("q5(" + std::to_string(slot) + "," + std::to_string(value) + ")", bank, send);
  return VLT_RESULT_SUCCESS;
}

}  // namespace

// Every fake controller shares the same static callback table.
FakeController::FakeController() : table(&kFakeTable) {}

// This takes a snapshot of `plugged`, so changes to `plugged` stay invisible to count() and
// entry() until the next enumerate().
int FakeControllerTable::enumerate() {
  ++enumerations;
  entries_ = plugged;
  return count();
}

VLTDeviceInterfaceRef FakeControllerTable::entry(int index) const {
  // An index at or beyond the snapshot's size gives nullptr.
  return index < count() ? entries_[static_cast<size_t>(index)]->ref() : nullptr;
}

// This is a function-local static, one instance for the whole test binary, so each fixture has to
// reset it by assigning {}.
FakeEffectReads &fakeEffectReads() {
  static FakeEffectReads reads;
  return reads;
}

// Only these five entries are set, and every other member keeps the default that EffectFunctions
// gives it.
EffectFunctions fakeEffectFunctions() {
  EffectFunctions fn;
  fn.getStatus = fakeGetStatus;
  fn.setFilter = fakeSetFilter;
  fn.setSlotItem = fakeSetSlotItem;
  fn.setSmoothing = fakeSetSmoothing;
  fn.setQ5Mode = fakeSetQ5Mode;
  return fn;
}

}  // namespace luma::agent::testing
