/*
 * Holds one emulated controller's state behind a single mutex and turns each control transfer into
 * an answer. handleControl first checks the unresponsive and failure switches, then sends OUT
 * transfers to setting writes, standard IN transfers to descriptor answers and other IN transfers
 * to status reads. Setting writes are recorded by identifier and also passed to the effect banks,
 * so a later effect status read reflects them. IN answers are cut to the smaller of wLength and
 * any short-answer limit. Every setter and getter takes the same mutex, so the bus thread and a
 * test or daemon thread can interleave calls.
 */
#include "emulator/model/controller_model.h"

#include <algorithm>

namespace luma::emulator {
namespace {

// bmRequestType values: vendor type to the device, OUT (0x40) or IN (0xC0); 0x80 is a standard
// device IN request.
constexpr uint8_t kVendorOut = 0x40;
constexpr uint8_t kVendorIn = 0xC0;
constexpr uint8_t kStandardIn = 0x80;
constexpr uint8_t kSettingWrite = 3;
constexpr uint8_t kStatusRead = 0;
// The standard GET_DESCRIPTOR request code.
constexpr uint8_t kGetDescriptor = 6;

// Descriptor types as carried in the high byte of wValue.
constexpr uint8_t kDeviceDescriptorType = 1;
constexpr uint8_t kConfigurationDescriptorType = 2;
constexpr uint8_t kStringDescriptorType = 3;

std::vector<uint8_t> twoBytes(uint8_t b0, uint8_t b1) {
  return {b0, b1};
}

}  // namespace

ControllerModel::ControllerModel(UsbIdentity identity) : identity_(std::move(identity)) {}

ControlAnswer ControllerModel::handleControl(const SetupPacket &s,
                                             std::span<const uint8_t> outData) {
  // The lock covers the whole transfer, so a concurrent setter never shows a half-changed state in
  // an answer.
  std::lock_guard lock(mutex_);
  // Checked before the failure switches, so an unresponsive controller leaves the transfer
  // unanswered instead of stalling it.
  if (unresponsive_) return {false, {}, true};
  // A default ControlAnswer has ok false, which is a stall.
  if (fails(s)) return {};
  const bool in = (s.bmRequestType & 0x80) != 0;
  // The only OUT transfer accepted is a vendor setting write on a device with controller
  // interfaces; any other OUT stalls.
  if (!in) {
    if (s.bmRequestType != kVendorOut || s.bRequest != kSettingWrite ||
        !identity_.controllerInterfaces)
      return {};
    (void)outData;  // setting writes carry their value in wValue
    // A later write with the same identifier replaces the earlier value.
    settings_[s.wIndex] = s.wValue;
    banks_.applySetting(s.wIndex, s.wValue);
    return {true, {}};
  }
  // Any IN type other than 0x80 goes to answerVendorRead, which stalls everything but 0xC0.
  auto answer = s.bmRequestType == kStandardIn ? answerDescriptor(s) : answerVendorRead(s);
  if (!answer) return {};
  // Example: wLength 64 with a short limit of 2 cuts an 18-byte device descriptor to 2 bytes;
  // without a limit, value_or yields wLength itself.
  size_t limit = std::min<size_t>(s.wLength, shortAnswer_.value_or(s.wLength));
  if (answer->size() > limit) answer->resize(limit);
  return {true, std::move(*answer)};
}

bool ControllerModel::fails(const SetupPacket &s) const {
  // Either the whole-device switch or a matching wIndex stalls the request.
  return failAll_ || failIndexes_.count(s.wIndex) != 0;
}

std::optional<std::vector<uint8_t>> ControllerModel::answerVendorRead(const SetupPacket &s) const {
  if (s.bmRequestType != kVendorIn || s.bRequest != kStatusRead || !identity_.controllerInterfaces)
    return std::nullopt;
  switch (s.wIndex) {
    case kFirmwareStatus:
      // Low byte first: the default 0x0123 answers {0x23, 0x01}.
      return twoBytes(firmware_ & 0xFF, firmware_ >> 8);
    case kSelectorStatus:
      // wValue picks mixer channel 1 or 2; the answer echoes the channel, then its position.
      if (s.wValue != 1 && s.wValue != 2) return std::nullopt;
      return twoBytes(static_cast<uint8_t>(s.wValue), selector_[s.wValue - 1]);
    case kSeratoStatus:
      return twoBytes(serato_ ? 1 : 0, 0);
    case kEffectStatus: {
      // The bank code is the high byte of wValue and the low byte must be zero; 0x0300 asks for
      // bank 3.
      if (s.wValue & 0xFF) return std::nullopt;
      auto record = banks_.statusRecord(static_cast<uint8_t>(s.wValue >> 8));
      if (!record) return std::nullopt;
      // The whole record is returned here; handleControl cuts it to the requested length.
      return std::vector<uint8_t>(record->begin(), record->end());
    }
    case kPortStatus:
      return twoBytes(port_, 0);
    case kStartupToolStatus:
      return twoBytes(startupAnswer_, 0);
    default:
      return std::nullopt;
  }
}

std::optional<std::vector<uint8_t>> ControllerModel::answerDescriptor(const SetupPacket &s) const {
  // The descriptor type is the high byte of wValue, the index the low byte.
  if (s.bRequest != kGetDescriptor) return std::nullopt;
  const auto type = static_cast<uint8_t>(s.wValue >> 8);
  const auto index = static_cast<uint8_t>(s.wValue & 0xFF);
  switch (type) {
    case kDeviceDescriptorType:
      return deviceDescriptor(identity_);
    case kConfigurationDescriptorType:
      // Only configuration index 0 exists.
      if (index != 0) return std::nullopt;
      return configurationDescriptor(identity_);
    case kStringDescriptorType: {
      // Index 0 is the language list; other indexes stall when stringForIndex knows no string for
      // them.
      if (index == 0) return languageDescriptor();
      const std::string *text = stringForIndex(identity_, index);
      if (!text) return std::nullopt;
      return stringDescriptor(*text);
    }
    default:
      return std::nullopt;
  }
}

void ControllerModel::setFirmware(uint16_t version) {
  std::lock_guard lock(mutex_);
  firmware_ = version;
}

void ControllerModel::setSelectorPosition(int mixerChannel, uint8_t position) {
  std::lock_guard lock(mutex_);
  // Channels other than 1 and 2 are ignored without a result.
  if (mixerChannel == 1 || mixerChannel == 2) selector_[mixerChannel - 1] = position;
}

void ControllerModel::setSerato(bool active) {
  std::lock_guard lock(mutex_);
  serato_ = active;
}

void ControllerModel::setPort(uint8_t value) {
  std::lock_guard lock(mutex_);
  port_ = value;
}

void ControllerModel::setStartupAnswer(uint8_t value) {
  std::lock_guard lock(mutex_);
  startupAnswer_ = value;
}

bool ControllerModel::setEffectItem(uint8_t bankCode, int slot, EffectItem item, uint8_t value) {
  std::lock_guard lock(mutex_);
  EffectBank *b = banks_.bank(bankCode);
  // False for an unknown bank or a slot outside 0..kSlotCount-1; settings_ is not touched.
  if (!b || slot < 0 || slot >= kSlotCount) return false;
  b->slots[slot].items[static_cast<size_t>(item)] = value;
  return true;
}

bool ControllerModel::setEffectFlags(uint8_t bankCode, int slot, std::optional<bool> tail,
                                     std::optional<bool> q5) {
  std::lock_guard lock(mutex_);
  EffectBank *b = banks_.bank(bankCode);
  if (!b || slot < 0 || slot >= kSlotCount) return false;
  if (tail) b->slots[slot].tail = *tail;
  if (q5) b->slots[slot].q5 = *q5;
  return true;
}

bool ControllerModel::setFilter(uint8_t bankCode, uint8_t typeCode, uint8_t depth) {
  std::lock_guard lock(mutex_);
  EffectBank *b = banks_.bank(bankCode);
  // False when no bank has that code.
  if (!b) return false;
  b->filterType = typeCode;
  b->filterDepth = depth;
  return true;
}

void ControllerModel::setHeldExclusively(bool held) {
  std::lock_guard lock(mutex_);
  held_ = held;
}

void ControllerModel::failAll() {
  std::lock_guard lock(mutex_);
  failAll_ = true;
}

void ControllerModel::failIndex(uint16_t wIndex) {
  std::lock_guard lock(mutex_);
  failIndexes_.insert(wIndex);
}

// Ends both failure kinds only; unresponsive and the short-answer limit stay as they are.
void ControllerModel::stopFailing() {
  std::lock_guard lock(mutex_);
  failAll_ = false;
  failIndexes_.clear();
}

void ControllerModel::setShortAnswer(std::optional<uint16_t> bytes) {
  std::lock_guard lock(mutex_);
  shortAnswer_ = bytes;
}

void ControllerModel::setUnresponsive(bool unresponsive) {
  std::lock_guard lock(mutex_);
  unresponsive_ = unresponsive;
}

void ControllerModel::setResponseDelay(std::chrono::milliseconds delay,
                                       std::optional<uint16_t> onlyIndex) {
  std::lock_guard lock(mutex_);
  // Without onlyIndex the delay applies to every request.
  responseDelay_ = delay;
  delayIndex_ = onlyIndex;
}

std::chrono::milliseconds ControllerModel::responseDelayOf(uint16_t wIndex) const {
  std::lock_guard lock(mutex_);
  // Example: delay 100 ms only for 0xC001 gives 0xC005 zero and 0xC001 100 ms.
  if (delayIndex_ && *delayIndex_ != wIndex) return std::chrono::milliseconds(0);
  return responseDelay_;
}

bool ControllerModel::unresponsive() const {
  std::lock_guard lock(mutex_);
  return unresponsive_;
}

std::chrono::milliseconds ControllerModel::responseDelay() const {
  std::lock_guard lock(mutex_);
  // The configured delay, whatever index it is limited to.
  return responseDelay_;
}

void ControllerModel::setStrings(std::string manufacturer, std::string product,
                                 std::string serial) {
  std::lock_guard lock(mutex_);
  // Descriptor requests read identity_ under the same lock, so the next string request sees the
  // new strings.
  identity_.manufacturer = std::move(manufacturer);
  identity_.product = std::move(product);
  identity_.serial = std::move(serial);
}

void ControllerModel::setRelease(uint16_t bcdDevice) {
  std::lock_guard lock(mutex_);
  identity_.release = bcdDevice;
}

void ControllerModel::setConnected(bool connected) {
  std::lock_guard lock(mutex_);
  connected_ = connected;
}

bool ControllerModel::connected() const {
  std::lock_guard lock(mutex_);
  return connected_;
}

void ControllerModel::setWaitingRequests(std::vector<uint16_t> wIndexes) {
  std::lock_guard lock(mutex_);
  waiting_ = std::move(wIndexes);
}

std::vector<uint16_t> ControllerModel::waitingRequests() const {
  std::lock_guard lock(mutex_);
  // Returns a copy, so callers hold a snapshot that stays valid after the lock is released.
  return waiting_;
}

UsbIdentity ControllerModel::identity() const {
  std::lock_guard lock(mutex_);
  return identity_;
}

uint16_t ControllerModel::firmware() const {
  std::lock_guard lock(mutex_);
  return firmware_;
}

uint8_t ControllerModel::selectorPosition(int mixerChannel) const {
  std::lock_guard lock(mutex_);
  // Channels other than 1 and 2 read 0.
  return (mixerChannel == 1 || mixerChannel == 2) ? selector_[mixerChannel - 1] : 0;
}

bool ControllerModel::serato() const {
  std::lock_guard lock(mutex_);
  return serato_;
}

uint8_t ControllerModel::port() const {
  std::lock_guard lock(mutex_);
  return port_;
}

uint8_t ControllerModel::startupAnswer() const {
  std::lock_guard lock(mutex_);
  return startupAnswer_;
}

bool ControllerModel::heldExclusively() const {
  std::lock_guard lock(mutex_);
  return held_;
}

bool ControllerModel::failingAll() const {
  std::lock_guard lock(mutex_);
  return failAll_;
}

std::set<uint16_t> ControllerModel::failingIndexes() const {
  std::lock_guard lock(mutex_);
  return failIndexes_;
}

std::optional<uint16_t> ControllerModel::shortAnswer() const {
  std::lock_guard lock(mutex_);
  return shortAnswer_;
}

std::map<uint16_t, uint16_t> ControllerModel::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

std::optional<uint16_t> ControllerModel::setting(uint16_t wIndex) const {
  std::lock_guard lock(mutex_);
  auto it = settings_.find(wIndex);
  // nullopt when nothing was ever written with this identifier.
  if (it == settings_.end()) return std::nullopt;
  return it->second;
}

std::optional<EffectBank> ControllerModel::bank(uint8_t bankCode) const {
  std::lock_guard lock(mutex_);
  const EffectBank *b = banks_.bank(bankCode);
  if (!b) return std::nullopt;
  // A copy of the bank, taken under the lock.
  return *b;
}

}  // namespace luma::emulator
