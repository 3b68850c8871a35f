// wValue layouts of the controller's setting writes. Pure functions: each
// packs user-level numbers into the 16-bit word the controller expects.
// Effect layouts take the bank codes of effect_status.h.
#pragma once

#include <cstdint>

namespace luma::protocol::layout {

// S: the value in bits 8-15.
constexpr uint16_t simple(uint32_t value) {
  return static_cast<uint16_t>((value & 0xFF) << 8);
}

// R: routing channel + 1 in bits 8-11, source code in bits 0-7; `high` goes
// to bits 12-15 (0 for the table-driven setter).
constexpr uint16_t routing(uint32_t channel, uint32_t sourceCode, uint32_t high = 0) {
  return static_cast<uint16_t>(((high & 0xF) << 12) | (((channel + 1) & 0xF) << 8) |
                               (sourceCode & 0xFF));
}

// F: bank code in bits 12-15, filter type code in bits 8-11 (the type
// table's codes 0x000-0x400 as they are), parameter in bits 0-7.
constexpr uint16_t filter(uint32_t bankCode, uint32_t typeCode, uint32_t parameter) {
  return static_cast<uint16_t>(((bankCode & 0xF) << 12) | (typeCode & 0x0F00) | (parameter & 0xFF));
}

// B: bank code bits 13-15, slot bits 10-12, item bits 8-9, value bits 0-7.
constexpr uint16_t beatEffectItem(uint32_t bankCode, uint32_t slot, uint32_t item, uint32_t value) {
  return static_cast<uint16_t>(((bankCode & 0x7) << 13) | ((slot & 0x7) << 10) |
                               ((item & 0x3) << 8) | (value & 0xFF));
}

// T: bank code bits 13-15, slot bits 10-12 (only its low three bits),
// flag bit 0.
constexpr uint16_t slotFlag(uint32_t bankCode, uint32_t slot, uint32_t flag) {
  return static_cast<uint16_t>(((bankCode & 0x7) << 13) | ((slot & 0x7) << 10) | (flag & 0x1));
}

// D: fader start. mode 0 off, 1 CUE, 2 HOT CUE; sync moves CUE to 0x0300
// and HOT CUE to 0x0400.
constexpr uint16_t faderStart(uint32_t mode, uint32_t sync) {
  if (mode == 0) return 0x0000;
  const uint32_t code = (mode == 1 ? 1 : 2) + (sync != 0 ? 2 : 0);
  return static_cast<uint16_t>(code << 8);
}

// C: control tone level, (channel + 1) × 0x100 + level.
constexpr uint16_t controlTone(uint32_t channel, uint32_t level) {
  return static_cast<uint16_t>(((channel + 1) << 8) + level);
}

}  // namespace luma::protocol::layout
