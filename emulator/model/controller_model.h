// The emulated controller's state and how it answers control requests on
// its default pipe: setting writes, status reads, the start-up-tool read
// and the standard descriptor requests. All members are thread-safe: the
// bus side calls handleControl() from its own thread while a test or the
// daemon changes the state.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "emulator/model/effect_banks.h"
#include "emulator/model/usb_descriptors.h"

namespace luma::emulator {

struct SetupPacket {
  uint8_t bmRequestType = 0;
  uint8_t bRequest = 0;
  uint16_t wValue = 0;
  uint16_t wIndex = 0;
  uint16_t wLength = 0;
};

// The outcome of one control transfer: stalled, or accepted with the
// data stage (IN answers; already cut to wLength and any short limit).
struct ControlAnswer {
  bool ok = false;
  std::vector<uint8_t> data;
  bool unanswered = false;  // the controller stays silent; the host times out
};

// Status identifiers of the status reads.
inline constexpr uint16_t kFirmwareStatus = 0xC001;
inline constexpr uint16_t kSelectorStatus = 0xC002;
inline constexpr uint16_t kSeratoStatus = 0xC004;
inline constexpr uint16_t kEffectStatus = 0xC005;
inline constexpr uint16_t kPortStatus = 0xC006;
inline constexpr uint16_t kStartupToolStatus = 0x8003;

class ControllerModel {
 public:
  explicit ControllerModel(UsbIdentity identity = {});

  ControlAnswer handleControl(const SetupPacket &setup, std::span<const uint8_t> outData);

  // --- Controls -----------------------------------------------------------
  void setFirmware(uint16_t version);
  void setSelectorPosition(int mixerChannel /* 1 or 2 */, uint8_t position);
  void setSerato(bool active);
  void setPort(uint8_t value);
  void setStartupAnswer(uint8_t value);  // byte 0 of the 0x8003 read
  // Changes "made on the hardware" (knobs, buttons); nothing is logged.
  bool setEffectItem(uint8_t bankCode, int slot, EffectItem item, uint8_t value);
  bool setEffectFlags(uint8_t bankCode, int slot, std::optional<bool> tail, std::optional<bool> q5);
  bool setFilter(uint8_t bankCode, uint8_t typeCode, uint8_t depth);
  // Another program holds the settings interface: claiming it fails.
  void setHeldExclusively(bool held);
  // Stall every request, or those with the given wIndex; stopFailing ends both.
  void failAll();
  void failIndex(uint16_t wIndex);
  void stopFailing();
  // Answer at most `bytes` bytes to every IN request; nullopt: full answers.
  void setShortAnswer(std::optional<uint16_t> bytes);
  // Leave every request unanswered (the host's transfer times out).
  void setUnresponsive(bool unresponsive);
  // Answer each request (or only those with the given wIndex) only after
  // this long (a slow controller).
  void setResponseDelay(std::chrono::milliseconds delay,
                        std::optional<uint16_t> onlyIndex = std::nullopt);
  // Strings and release number. The bus reads the device descriptor when
  // the device is plugged, so a new release shows after the next plug;
  // string descriptor requests answer the new strings at once.
  void setStrings(std::string manufacturer, std::string product, std::string serial);
  void setRelease(uint16_t bcdDevice);
  // Cleared when the test bed unplugs the device; open files then get ENODEV.
  void setConnected(bool connected);
  // Set by the bus side: the wIndex of each control request received and
  // not answered yet.
  void setWaitingRequests(std::vector<uint16_t> wIndexes);

  // --- Observation --------------------------------------------------------
  UsbIdentity identity() const;
  uint16_t firmware() const;
  uint8_t selectorPosition(int mixerChannel) const;
  bool serato() const;
  uint8_t port() const;
  uint8_t startupAnswer() const;
  bool heldExclusively() const;
  bool connected() const;
  std::vector<uint16_t> waitingRequests() const;
  bool failingAll() const;
  std::set<uint16_t> failingIndexes() const;
  std::optional<uint16_t> shortAnswer() const;
  bool unresponsive() const;
  std::chrono::milliseconds responseDelay() const;
  // The delay of one request: zero for other wIndexes than a given one.
  std::chrono::milliseconds responseDelayOf(uint16_t wIndex) const;
  // Last value written with each setting identifier.
  std::map<uint16_t, uint16_t> settings() const;
  std::optional<uint16_t> setting(uint16_t wIndex) const;
  std::optional<EffectBank> bank(uint8_t bankCode) const;

 private:
  std::optional<std::vector<uint8_t>> answerVendorRead(const SetupPacket &s) const;
  std::optional<std::vector<uint8_t>> answerDescriptor(const SetupPacket &s) const;
  bool fails(const SetupPacket &s) const;

  mutable std::mutex mutex_;
  UsbIdentity identity_;
  uint16_t firmware_ = 0x0123;
  std::array<uint8_t, 2> selector_{};
  bool serato_ = false;
  uint8_t port_ = 0;
  uint8_t startupAnswer_ = 0;
  bool held_ = false;
  bool connected_ = true;
  std::vector<uint16_t> waiting_;
  bool failAll_ = false;
  std::set<uint16_t> failIndexes_;
  std::optional<uint16_t> shortAnswer_;
  bool unresponsive_ = false;
  std::chrono::milliseconds responseDelay_{0};
  std::optional<uint16_t> delayIndex_;
  std::map<uint16_t, uint16_t> settings_;
  EffectBanks banks_;
};

}  // namespace luma::emulator
