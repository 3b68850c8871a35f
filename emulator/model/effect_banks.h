// The controller's three effect banks (A, B and the temporary bank), the
// setting words that change them and the 38-byte status record that
// reports one of them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace luma::emulator {

inline constexpr uint16_t kFilterSetting = 0xC20D;  // filter word
inline constexpr uint16_t kItemSetting = 0xC20E;    // beat effect item word
inline constexpr uint16_t kTailSetting = 0xC210;    // slot flag word: tail
inline constexpr uint16_t kQ5Setting = 0xC21F;      // slot flag word: Q5 mode

inline constexpr uint8_t kBankA = 0;
inline constexpr uint8_t kBankB = 1;
inline constexpr uint8_t kTemporaryBank = 4;

inline constexpr int kSlotCount = 6;
inline constexpr size_t kEffectRecordSize = 38;

// Items of an effect slot, as numbered in the item word.
enum class EffectItem : uint8_t { Type = 0, Beat = 1, Parameter = 2, Depth = 3 };

struct EffectSlot {
  std::array<uint8_t, 4> items{};  // indexed by EffectItem
  bool tail = false;
  bool q5 = false;
};

struct EffectBank {
  uint8_t filterType = 0;   // type code, 0-4
  uint8_t filterDepth = 0;  // parameter 0-8
  std::array<EffectSlot, kSlotCount> slots{};
};

// Filter word: bank in bits 12-15, type code in bits 8-11, parameter in 0-7.
struct FilterWord {
  uint8_t bank, type, parameter;
};
// Item word: bank in bits 13-15, slot in 10-12, item in 8-9, value in 0-7.
struct ItemWord {
  uint8_t bank, slot, item, value;
};
// Slot flag word: bank in bits 13-15, slot in 10-12, flag in bit 0.
struct FlagWord {
  uint8_t bank, slot;
  bool flag;
};

FilterWord decodeFilterWord(uint16_t w);
ItemWord decodeItemWord(uint16_t w);
FlagWord decodeFlagWord(uint16_t w);

using EffectRecord = std::array<uint8_t, kEffectRecordSize>;

class EffectBanks {
 public:
  // Applies a setting write when it is one of the four effect settings.
  // Returns false for any other setting; words naming an unknown bank or
  // slot leave the banks as they are.
  bool applySetting(uint16_t wIndex, uint16_t wValue);

  // The bank with the given bank code (0, 1 or 4), or nullptr.
  EffectBank *bank(uint8_t code);
  const EffectBank *bank(uint8_t code) const;

  std::optional<EffectRecord> statusRecord(uint8_t code) const;

 private:
  std::array<EffectBank, 3> banks_{};
};

}  // namespace luma::emulator
