/*
 * Holds the exported tables for filters and beat effects and maps between them. effectTypeOf turns
 * a user's effect index into a type, and filterTypeOfStatus and effectIndexOfStatus turn status
 * record codes back into indexes. isValidStoredItem bounds stored slot values, and the key
 * builders name each setting from bank prefix, slot and item.
 */
#include "Framework/Class/fx_tables.h"

#include "protocol/effect_status.h"

using namespace luma::protocol;

extern "C" {

const uint32_t _convTable_FxBank[3] = {kBankCodeA, kBankCodeB, kBankCodeTemporary};
const char *const _fxBankKey[5] = {"BANKA", "BANKB", "BANKC", "BANKD", "TEMPORARY"};

const char *const _filterTypeText[5] = {"FILTER", "NOISE", "PITCH", "DUB ECHO", "WIDE FILTER"};
// This is the device code of each filter type index; the status record carries only its high byte,
// so type 1 (0x200) is reported as 2.
const uint32_t _convTable_FilterType[5] = {0x000, 0x200, 0x300, 0x400, 0x100};
const uint32_t _convTable_FilterParam[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

const char *const _fxTypeText[28] = {
    "ECHO",         "REVERB",        "FLANGER",      "PHASER",          "DELAY",
    "SPIRAL",       "HP FILTER",     "LP FILTER",    "TRANS",           "ROLL",
    "FADER SINE",   "FADER SAW",     "FADER SQUARE", "DUCKING ECHO",    "ECHO OUT",
    "ONESHOT SPIN", "ONESHOT BRAKE", "HELIX",        "TIME SWEEP ECHO", "DUCK DOWN",
    "FILL OUT",     "HELIX OUT",     "SW FX1-1",     "SW FX1-2",        "SW FX1-3",
    "SW FX2-1",     "SW FX2-2",      "SW FX2-3"};
// Maps each type to its device code; types 22 to 27 all share code 22.
const uint32_t _convTable_FxType[28] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                        14, 15, 16, 17, 18, 19, 20, 21, 22, 22, 22, 22, 22, 22};

// Effect index 0-21 → type.
const uint32_t _fxIndex2Index[22] = {0,  18, 13, 14, 20, 5, 17, 21, 4,  1,  15,
                                     16, 19, 2,  3,  6,  7, 8,  9,  10, 11, 12};
// Effect index 22 + k → type, per slot (column k).
const uint32_t _fxIndex2Index2[6][3] = {{22, 0, 0}, {23, 0, 0}, {24, 0, 0},
                                        {25, 0, 0}, {26, 0, 0}, {27, 0, 0}};
const uint32_t _convTable_FxSubParam[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
const char *const _fxItemKeyText[4] = {"Type", "SliderH", "SliderM", "SliderL"};
// Default (effect index, beat, parameter, depth) of each slot.
const uint32_t _beatFxDefaultParam[6][4] = {{0, 10, 0, 0}, {10, 13, 8, 0}, {13, 12, 8, 0},
                                            {9, 35, 0, 0}, {11, 13, 4, 0}, {12, 10, 4, 0}};

}  // extern "C"

namespace luma::framework::fx {

namespace {

// Indexed by bank, which must be below kBanks and is not checked. The third bank's filter key uses
// TEMPORARY, but its slot keys use TEMP.
const char *const kFilterKeyPrefix[kBanks] = {"BANKA", "BANKB", "TEMPORARY"};
const char *const kSlotKeyPrefix[kBanks] = {"BANKA", "BANKB", "TEMP"};

// The slot is formatted as a signed number, as the keys always were.
std::string slotKey(uint32_t bank, uint32_t slot, const char *suffix) {
  // For bank 0, slot 3 and suffix "Type", this gives "BANKA_BFX3_Type".
  return std::string(kSlotKeyPrefix[bank]) + "_BFX" + std::to_string(static_cast<int32_t>(slot)) +
         "_" + suffix;
}

}  // namespace

std::optional<uint32_t> effectTypeOf(uint32_t slot, uint32_t effectIndex) {
  if (slot >= kSlots) return std::nullopt;
  if (effectIndex < kCommonEffectIndexes) return _fxIndex2Index[effectIndex];
  // Indexes 22 to 24 read column index-22 of the slot's row: for slot 1, index 22 gives type 23,
  // while 23 or 24 gives type 0.
  if (effectIndex <= kMaxSettableEffectIndex)
    return _fxIndex2Index2[slot][effectIndex - kCommonEffectIndexes];
  return std::nullopt;
}

std::optional<uint32_t> filterTypeOfStatus(uint8_t code) {
  for (uint32_t type = 0; type < kFilterTypes; ++type) {
    if (_convTable_FilterType[type] >> 8 == code) return type;
  }
  return std::nullopt;
}

std::optional<uint32_t> effectIndexOfStatus(uint32_t slot, uint8_t code) {
  for (uint32_t index = 0; index < kCommonEffectIndexes; ++index) {
    // Searches effect indexes 0-21 through their types. Code 18 matches index 1, because that
    // index's type is 18 and type 18's code is 18.
    if (_convTable_FxType[_fxIndex2Index[index]] == code) return index;
  }
  // The slot must be below kSlots. Columns 1 and 2 hold type 0, whose code index 0 already
  // matched, so only column 0 can return here; code 22 gives index 22 in any slot.
  for (uint32_t k = 0; k < 3; ++k) {
    if (_convTable_FxType[_fxIndex2Index2[slot][k]] == code) return kCommonEffectIndexes + k;
  }
  return std::nullopt;
}

bool isValidStoredItem(uint32_t item, uint32_t value) {
  switch (item) {
    case kItemType:
      return value < kFxTypes;
    case kItemBeat:
      return true;
    case kItemParameter:
      return value <= kMaxFxParameter;
    default:
      // Beat accepts any value, while depth and any other item number are capped at kMaxFxDepth.
      return value <= kMaxFxDepth;
  }
}

std::string filterKey(uint32_t bank) {
  return std::string(kFilterKeyPrefix[bank]) + "_Filter";
}

std::string slotItemKey(uint32_t bank, uint32_t slot, uint32_t item) {
  return slotKey(bank, slot, _fxItemKeyText[item]);
}

std::string smoothingKey(uint32_t bank, uint32_t slot) {
  return slotKey(bank, slot, "Smoothing");
}

std::string q5ModeKey(uint32_t bank, uint32_t slot) {
  return slotKey(bank, slot, "Q5mode");
}

}  // namespace luma::framework::fx
