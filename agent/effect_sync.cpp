/*
 * Copies the controller's effect status into the library's stored settings. Each poll reads the
 * temporary bank's status record, and every byte that differs from the last remembered record goes
 * to the matching library setter. The record is remembered only after a successful read, so after
 * a failed poll the next one compares against the older record. initialize clears that memory, and
 * bindEffectFunctions leaves unresolved entry points null, which every call site skips.
 */
#include "agent/effect_sync.h"

#include "platform/log.h"
#include "protocol/effect_status.h"

namespace luma::agent {

namespace {

constexpr unsigned kSlots = protocol::kEffectSlots;
constexpr uint32_t kDontSend = 0;
// When exclusive access is refused, only polls whose count is a multiple of 10 (0, 10, 20...)
// retry.
constexpr unsigned kExclusiveRetryEvery = 10;

enum SlotItem : uint32_t { kType = 0, kBeat = 1, kParameter = 2, kDepth = 3 };

// Where each item of a slot sits in the status record, and its log name.
struct SlotItemField {
  SlotItem item;
  // protocol::statusSlotItem turns the slot and this offset into the record index.
  unsigned offset;  // item within the slot's four bytes
  const char *logName;
};
constexpr SlotItemField kSlotItemFields[] = {
    {kType, 0, "FX_STATUS_FX_TYPE_UL"},
    {kBeat, 1, "FX_STATUS_FX_BEAT_UL"},
    {kParameter, 2, "FX_STATUS_FX_PARAM_UL"},
    {kDepth, 3, "FX_STATUS_FX_DEPTH_UL"},
};
constexpr unsigned kFilterTypeByte = protocol::kStatusFilterType;
constexpr unsigned kFilterDepthByte = protocol::kStatusFilterParameter;
constexpr unsigned kFirstSmoothingByte = protocol::kStatusFirstSmoothing;
constexpr unsigned kFirstQ5ModeByte = protocol::kStatusFirstQ5Mode;

}  // namespace

EffectFunctions bindEffectFunctions(common::LibraryBinding &library) {
  EffectFunctions fn;
  library.bind("VLT_GetProductId", fn.getProductId);
  library.bind("VLT_InitializeFramework", fn.initializeFramework);
  library.bind("VLT_GetFXBankBFXStatus", fn.getStatus);
  library.bind("VLT_SetFXBANKFILTERModeIndex", fn.setFilter);
  library.bind("VLT_SetFXBANKBFXModeIndex", fn.setSlotItem);
  library.bind("VLT_SetFXBANKBFXTAILIndex", fn.setSmoothing);
  library.bind("VLT_SetFxBankBFXQ5Mode", fn.setQ5Mode);
  return fn;
}

bool EffectStatusSync::initialize(const char *deviceName) {
  if (fn_.initializeFramework != nullptr) fn_.initializeFramework();
  // Stays an error when VLT_GetProductId was not bound, so initialize then answers false.
  VLTResult found = VLT_RESULT_INVALID_ARGUMENT;
  if (fn_.getProductId != nullptr) found = fn_.getProductId(deviceName, &productId_);
  // Zeroes the memory, so the next successful poll stores every byte that is not zero.
  remembered_ = {};
  return found == VLT_RESULT_SUCCESS;
}

bool EffectStatusSync::poll(unsigned pollCount, VLTDeviceInterfaceRef device) {
  if (fn_.getStatus == nullptr) return false;
  EffectStatusRecord fresh{};
  VLTResult result = fn_.getStatus(productId_, device, kTemporaryBank, fresh.data());
  lastResult_ = result;
  if (result == VLT_RESULT_EXCLUSIVE_ACCESS) {
    // The other polls stop here, and lastResult_ keeps the exclusive-access result.
    if (pollCount % kExclusiveRetryEvery != 0) return false;
    // Let the library open the controller by itself.
    result = fn_.getStatus(productId_, nullptr, kTemporaryBank, fresh.data());
    lastResult_ = result;
  }
  if (result != VLT_RESULT_SUCCESS) return false;
  // Changes are compared before the fresh record is remembered; in the other order every
  // comparison would be equal and nothing would be stored.
  storeChanges(fresh, device);
  remembered_[kTemporaryBank] = fresh;
  return true;
}

void EffectStatusSync::storeChanges(const EffectStatusRecord &fresh, VLTDeviceInterfaceRef device) {
  storeFilter(fresh, device);
  for (unsigned slot = 0; slot < kSlots; ++slot) storeSlot(slot, fresh, device);
}

void EffectStatusSync::storeFilter(const EffectStatusRecord &fresh, VLTDeviceInterfaceRef device) {
  const EffectStatusRecord &old = remembered_[kTemporaryBank];
  // Type and depth go to the library in one call, so a change in either sends both.
  if (old[kFilterTypeByte] == fresh[kFilterTypeByte] &&
      old[kFilterDepthByte] == fresh[kFilterDepthByte]) {
    return;
  }
  if (fn_.setFilter != nullptr) {
    fn_.setFilter(productId_, device, kTemporaryBank, fresh[kFilterTypeByte],
                  fresh[kFilterDepthByte], kDontSend);
  }
  if (debugLevel_ != 0) {
    platform::logf("FX_STATUS_FILTER_TYPE: %d -> %d", old[kFilterTypeByte], fresh[kFilterTypeByte]);
    platform::logf("FX_STATUS_FILTER_DEPTH: %d -> %d", old[kFilterDepthByte],
                   fresh[kFilterDepthByte]);
  }
}

void EffectStatusSync::storeSlot(unsigned slot, const EffectStatusRecord &fresh,
                                 VLTDeviceInterfaceRef device) {
  const EffectStatusRecord &old = remembered_[kTemporaryBank];
  for (const SlotItemField &field : kSlotItemFields) {
    const unsigned byte = protocol::statusSlotItem(slot, field.offset);
    if (old[byte] == fresh[byte]) continue;
    if (fn_.setSlotItem != nullptr) {
      fn_.setSlotItem(productId_, device, kTemporaryBank, slot, field.item, fresh[byte], kDontSend);
    }
    if (debugLevel_ != 0) {
      platform::logf("%s+%d: %d -> %d", field.logName, 4 * slot, old[byte], fresh[byte]);
    }
  }
  // Q5 mode and smoothing each take one byte per slot in their own run; for example, slot 3 uses
  // kFirstQ5ModeByte + 3.
  const unsigned q5 = kFirstQ5ModeByte + slot;
  if (old[q5] != fresh[q5]) {
    if (fn_.setQ5Mode != nullptr) {
      fn_.setQ5Mode(productId_, device, kTemporaryBank, slot, fresh[q5], kDontSend);
    }
    if (debugLevel_ != 0)
      platform::logf("FX_STATUS_FX_Q5MODE+%d: %d -> %d", slot, old[q5], fresh[q5]);
  }
  const unsigned smoothing = kFirstSmoothingByte + slot;
  if (old[smoothing] != fresh[smoothing]) {
    if (fn_.setSmoothing != nullptr) {
      fn_.setSmoothing(productId_, device, kTemporaryBank, slot, fresh[smoothing], kDontSend);
    }
    if (debugLevel_ != 0) {
      platform::logf("FX_STATUS_FX_SMOOTHING+%d: %d -> %d", slot, old[smoothing], fresh[smoothing]);
    }
  }
}

}  // namespace luma::agent
