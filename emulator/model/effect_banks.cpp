/*
 * Turns the four effect setting words into changes of three stored banks, and packs one bank into
 * a 38-byte status record. Both applySetting and statusRecord find their bank through bank(),
 * which maps the codes 0, 1 and 4 onto the three array entries. As a result, a word for any other
 * bank code changes nothing, and a status request for it gives no record.
 */
#include "emulator/model/effect_banks.h"

namespace luma::emulator {

FilterWord decodeFilterWord(uint16_t w) {
  return {static_cast<uint8_t>(w >> 12), static_cast<uint8_t>((w >> 8) & 0xF),
          static_cast<uint8_t>(w & 0xFF)};
}

ItemWord decodeItemWord(uint16_t w) {
  // Worked example: 0x2503 decodes to bank 1, slot 1, item 1 (Beat) and value 3. The item field
  // has only two bits, so it always indexes inside the four items. The slot field has three bits
  // and can reach 6 or 7.
  return {static_cast<uint8_t>(w >> 13), static_cast<uint8_t>((w >> 10) & 0x7),
          static_cast<uint8_t>((w >> 8) & 0x3), static_cast<uint8_t>(w & 0xFF)};
}

FlagWord decodeFlagWord(uint16_t w) {
  return {static_cast<uint8_t>(w >> 13), static_cast<uint8_t>((w >> 10) & 0x7), (w & 1) != 0};
}

EffectBank *EffectBanks::bank(uint8_t code) {
  switch (code) {
    case kBankA:
      return &banks_[0];
    case kBankB:
      return &banks_[1];
    case kTemporaryBank:
      return &banks_[2];
    default:
      return nullptr;
  }
}

const EffectBank *EffectBanks::bank(uint8_t code) const {
  // The non-const overload only looks the bank up and changes nothing, so the const one reuses it.
  return const_cast<EffectBanks *>(this)->bank(code);
}

bool EffectBanks::applySetting(uint16_t wIndex, uint16_t wValue) {
  switch (wIndex) {
    case kFilterSetting: {
      auto f = decodeFilterWord(wValue);
      // The bank field has four bits, so codes 2, 3 and 5-15 find no bank. The word is still
      // reported as handled.
      if (auto *b = bank(f.bank)) {
        b->filterType = f.type;
        b->filterDepth = f.parameter;
      }
      return true;
    }
    case kItemSetting: {
      auto i = decodeItemWord(wValue);
      auto *b = bank(i.bank);
      // Slots 6 and 7 are dropped here; the item index needs no check.
      if (b && i.slot < kSlotCount) b->slots[i.slot].items[i.item] = i.value;
      return true;
    }
    case kTailSetting:
    case kQ5Setting: {
      auto f = decodeFlagWord(wValue);
      auto *b = bank(f.bank);
      if (b && f.slot < kSlotCount)
        (wIndex == kTailSetting ? b->slots[f.slot].tail : b->slots[f.slot].q5) = f.flag;
      return true;
    }
    default:
      return false;
  }
}

std::optional<EffectRecord> EffectBanks::statusRecord(uint8_t code) const {
  const EffectBank *b = bank(code);
  if (!b) return std::nullopt;
  EffectRecord r{};
  r[0] = b->filterType;
  r[1] = b->filterDepth;
  for (int s = 0; s < kSlotCount; ++s) {
    const auto &slot = b->slots[s];
    // Layout: bytes 0-1 hold the filter, and slot s has its items at 2+4s to 5+4s, its tail at
    // 26+s and its Q5 flag at 32+s. For slot 5 these are 22-25, 31 and 37, filling the 38 bytes.
    for (int item = 0; item < 4; ++item) r[2 + 4 * s + item] = slot.items[item];
    r[26 + s] = slot.tail ? 1 : 0;
    r[32 + s] = slot.q5 ? 1 : 0;
  }
  return r;
}

}  // namespace luma::emulator
