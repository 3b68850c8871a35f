// The catalogue's data: one table per fact, indexed by effect type 0-27
// where the fact depends on the type. Only the catalogue's sources include
// this file; everyone else asks through fx_catalogue.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace luma::fx::tables {

// Slots 0-5; isValidSlot accepts any slot below this.
inline constexpr uint32_t kSlotCount = 6;
inline constexpr uint32_t kMenuEntryCount = 23;  // menu index 0-22
inline constexpr uint32_t kTypeCount = 28;       // effect type 0-27
// This menu index is not in kMenuIndexToType, which covers entries 0-21 only; GetFxTypeFromIndex
// answers it before reading the table.
inline constexpr uint32_t kSoftwareMenuIndex = 22;
// A software type is this plus the slot, so six slots give types 22-27 and fill the last six of
// kTypeCount.
inline constexpr uint32_t kFirstSoftwareType = 22;
inline constexpr uint32_t kFilterTypeCount = 5;

// Effect type of menu index 0-21; menu index 22 is the slot's own software
// effect, type 22 + slot.
inline constexpr std::array<uint8_t, 22> kMenuIndexToType = {
    0, 18, 13, 14, 20, 5, 17, 21, 4, 1, 15, 16, 19, 2, 3, 6, 7, 8, 9, 10, 11, 12};

// Beat value texts by text index; text(i) reads one.
inline constexpr std::array<const char *, 16> kBeatValueText = {
    "1/32", "1/16", "1/8", "1/4", "1/3", "1/2", "3/4", "1",
    "2",    "4",    "8",   "16",  "32",  "64",  "R",   "NONE"};

// Example: text(14) is R. The index must be below 16.
constexpr const char *text(std::size_t beatTextIndex) {
  return kBeatValueText[beatTextIndex];
}

// ---------------------------------------------------------------- beat slider
// Positions run from firstPosition upwards, one text and one controller code
// per position.
struct BeatSlider {
  // Localized through the common table by VLT_GetFxBankFxParamNameText.
  const char *nameKey;
  // Position of the first text and code; kOctave starts at -3 and the others at 1.
  int32_t firstPosition;
  // Parallel to codes and of the same length. VLT_GetFxBankFxParamValueText reads texts and the
  // beat lookups read codes, and each bounds positions by its own span's size, so the two must
  // match.
  std::span<const char *const> texts;
  std::span<const uint8_t> codes;
  // End labels, passed on as plain text without localization by VLT_GetFxBankFxParamUnitText.
  const char *minLabel;
  const char *maxLabel;
  const char *unit;  // null: none
};

// The first twelve beat texts, 1/32 to 16.
inline constexpr std::array<const char *, 12> kBeats32nTo16Texts = {
    text(0), text(1), text(2), text(3), text(4),  text(5),
    text(6), text(7), text(8), text(9), text(10), text(11)};
// Across all beat lists each beat text keeps one code: text(0) to text(3) map to 4-7, text(4) maps
// to 17, text(5) to text(13) map to 8-16, and R maps to 240.
inline constexpr std::array<uint8_t, 12> kBeats32nTo16Codes = {4, 5,  6,  7,  17, 8,
                                                               9, 10, 11, 12, 13, 14};

// Percentage steps of kSize, paired in order with codes 32-38.
inline constexpr std::array<const char *, 7> kSizeTexts = {"1",  "10", "25", "50",
                                                           "75", "90", "100"};
inline constexpr std::array<uint8_t, 7> kSizeCodes = {32, 33, 34, 35, 36, 37, 38};

// Beat texts from 1/16 to 64, leaving out 1/3 and 3/4.
inline constexpr std::array<const char *, 11> kBeats16nTo64Texts = {
    text(1), text(2),  text(3),  text(5),  text(7), text(8),
    text(9), text(10), text(11), text(12), text(13)};
inline constexpr std::array<uint8_t, 11> kBeats16nTo64Codes = {5,  6,  7,  8,  10, 11,
                                                               12, 13, 14, 15, 16};

// The first ten beat texts, 1/32 to 4.
inline constexpr std::array<const char *, 10> kBeats32nTo4Texts = {
    text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8), text(9)};
inline constexpr std::array<uint8_t, 10> kBeats32nTo4Codes = {4, 5, 6, 7, 17, 8, 9, 10, 11, 12};

// 1/16 to 16, including 1/3 and 3/4.
inline constexpr std::array<const char *, 11> kBeats16nTo16Texts = {
    text(1), text(2), text(3), text(4),  text(5), text(6),
    text(7), text(8), text(9), text(10), text(11)};
inline constexpr std::array<uint8_t, 11> kBeats16nTo16Codes = {5,  6,  7,  17, 8, 9,
                                                               10, 11, 12, 13, 14};

// Seven octave steps, -3 to +3, matching the first position -3 of kOctave; their codes are 48-54.
inline constexpr std::array<const char *, 7> kOctaveTexts = {"-3", "-2", "-1", "0",
                                                             "+1", "+2", "+3"};
inline constexpr std::array<uint8_t, 7> kOctaveCodes = {48, 49, 50, 51, 52, 53, 54};

// Like kBeats16nTo64Texts, but ending at 16.
inline constexpr std::array<const char *, 9> kHelixTexts = {
    text(1), text(2), text(3), text(5), text(7), text(8), text(9), text(10), text(11)};
inline constexpr std::array<uint8_t, 9> kHelixCodes = {5, 6, 7, 8, 10, 11, 12, 13, 14};

// Ends with R instead of 16, and its code 240 is the same one kPattern uses for R.
inline constexpr std::array<const char *, 9> kDuckDownTexts = {
    text(1), text(2), text(3), text(4), text(5), text(6), text(7), text(8), text(14)};
inline constexpr std::array<uint8_t, 9> kDuckDownCodes = {5, 6, 7, 17, 8, 9, 10, 11, 240};

// Pattern numbers 1-7 take codes 64-70, followed by R.
inline constexpr std::array<const char *, 8> kPatternTexts = {"1", "2", "3", "4",
                                                              "5", "6", "7", "R"};
inline constexpr std::array<uint8_t, 8> kPatternCodes = {64, 65, 66, 67, 68, 69, 70, 240};

// The first six texts of kHelixTexts, 1/16 to 2.
inline constexpr std::array<const char *, 6> kHelixOutTexts = {text(1), text(2), text(3),
                                                               text(5), text(7), text(8)};
inline constexpr std::array<uint8_t, 6> kHelixOutCodes = {5, 6, 7, 8, 10, 11};

// Name key shared by every slider whose positions are beat lengths.
inline constexpr const char *kBeatsKey = "BeatEffectParamBeats";

// Each slider's end labels repeat the first and last of its texts, here 1/32 and 16.
inline constexpr BeatSlider kBeats32nTo16{
    kBeatsKey, 1, kBeats32nTo16Texts, kBeats32nTo16Codes, "1/32", "16", nullptr};
// The only beat slider with a unit.
inline constexpr BeatSlider kSize{
    "BeatEffectParamSize", 1, kSizeTexts, kSizeCodes, "1", "100", "%"};
inline constexpr BeatSlider kBeats16nTo64{
    kBeatsKey, 1, kBeats16nTo64Texts, kBeats16nTo64Codes, "1/16", "64", nullptr};
inline constexpr BeatSlider kBeats32nTo4{
    kBeatsKey, 1, kBeats32nTo4Texts, kBeats32nTo4Codes, "1/32", "4", nullptr};
inline constexpr BeatSlider kBeats16nTo16{
    kBeatsKey, 1, kBeats16nTo16Texts, kBeats16nTo16Codes, "1/16", "16", nullptr};
// Positions -3 to 3 for its seven texts, so position 0 shows 0.
inline constexpr BeatSlider kOctave{
    "BeatEffectParamOctave", -3, kOctaveTexts, kOctaveCodes, "-3", "+3", nullptr};
inline constexpr BeatSlider kHelix{kBeatsKey, 1, kHelixTexts, kHelixCodes, "1/16", "16", nullptr};
inline constexpr BeatSlider kDuckDown{kBeatsKey, 1,   kDuckDownTexts, kDuckDownCodes,
                                      "1/16",    "R", nullptr};
inline constexpr BeatSlider kPattern{
    "BeatEffectParamPattern", 1, kPatternTexts, kPatternCodes, "1", "R", nullptr};
inline constexpr BeatSlider kHelixOut{kBeatsKey, 1,   kHelixOutTexts, kHelixOutCodes,
                                      "1/16",    "2", nullptr};

// Beat slider by effect type; null for the software effects (22-27).
inline constexpr std::array<const BeatSlider *, kTypeCount> kBeatSliderOfType = {
    &kBeats32nTo16,  // 0 ECHO
    &kSize,          // 1 REVERB
    &kBeats16nTo64,  // 2 FLANGER
    &kBeats16nTo64,  // 3 PHASER
    &kBeats32nTo4,   // 4 DELAY
    &kBeats16nTo16,  // 5 SPIRAL
    &kBeats16nTo64,  // 6 HP FILTER
    &kBeats16nTo64,  // 7 LP FILTER
    &kBeats16nTo16,  // 8 TRANS
    &kBeats16nTo16,  // 9 ROLL
    &kOctave,        // 10 FADER SINE
    &kOctave,        // 11 FADER SAW
    &kOctave,        // 12 FADER SQUARE
    &kBeats32nTo16,  // 13 DUCKING ECHO
    &kBeats32nTo16,  // 14 ECHO OUT
    &kBeats16nTo64,  // 15 ONESHOT SPIN
    &kBeats16nTo64,  // 16 ONESHOT BRAKE
    &kHelix,         // 17 HELIX
    &kBeats32nTo16,  // 18 TIME SWEEP ECHO
    &kDuckDown,      // 19 DUCK DOWN
    &kPattern,       // 20 FILL OUT
    &kHelixOut,      // 21 HELIX OUT
    nullptr,        nullptr, nullptr, nullptr, nullptr, nullptr};

// ----------------------------------------------------------- parameter slider
// Texts of values 0 upwards; they carry a leading line break so that they
// print on the second of two lines.
struct ParameterSlider {
  // Positions run from 0, because VLT_GetFxBankFxParamValueText reads them with first position 0.
  std::span<const char *const> texts;
  const char *minLabel;  // null: none
  // Same null rule as minLabel.
  const char *maxLabel;
};

// Nine texts for positions 0-8, like kParameterConfig; names split in two put their first part on
// the first line instead of a leading break.
inline constexpr std::array<const char *, 9> kScaleTexts = {
    "AUTO\nSCALE", "\nMAJOR",     "\nMINOR",  "MINOR\nH",    "JAPA-\nNESE",
    "CHI-\nNESE",  "HAWAI-\nIAN", "\nRYUKYU", "2OCT\nANALOG"};
// Three texts for type 20, whose parameter config is ticked(0, 2, 3).
inline constexpr std::array<const char *, 3> kFillTimeTexts = {"\n1", "\n2", "\n4"};
inline constexpr std::array<const char *, 9> kNumberTexts = {"\n1", "\n2", "\n3", "\n4", "\n5",
                                                             "\n6", "\n7", "\n8", "\n9"};

inline constexpr ParameterSlider kScale{kScaleTexts, nullptr, nullptr};
inline constexpr ParameterSlider kFillTime{kFillTimeTexts, "1", "4"};
inline constexpr ParameterSlider kNumbers{kNumberTexts, "1", "9"};
// The same texts without end labels, used by the software types.
inline constexpr ParameterSlider kNumbersUnlabelled{kNumberTexts, nullptr, nullptr};

// Indexed by type. Every entry is non-null, which the text functions rely on because they
// dereference it unchecked. Types 10-12 use kScale, type 20 uses kFillTime and types 22-27 use
// kNumbersUnlabelled.
inline constexpr std::array<const ParameterSlider *, kTypeCount> kParameterSliderOfType = {
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kScale,
    &kScale,
    &kScale,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kNumbers,
    &kFillTime,
    &kNumbers,
    &kNumbersUnlabelled,
    &kNumbersUnlabelled,
    &kNumbersUnlabelled,
    &kNumbersUnlabelled,
    &kNumbersUnlabelled,
    &kNumbersUnlabelled};

// Name key of the parameter slider by effect type; null: no name.
inline constexpr std::array<const char *, kTypeCount> kParameterNameKeyOfType = {
    "BeatEffectParamHPF",       // 0
    "BeatEffectParamHPF",       // 1
    "BeatEffectParamWidth",     // 2
    "BeatEffectParamStage",     // 3
    "BeatEffectParamSwing",     // 4
    "BeatEffectParamSpeed",     // 5
    "BeatEffectParam2ndLfo",    // 6
    "BeatEffectParam2ndLfo",    // 7
    "BeatEffectParamDuty",      // 8
    "BeatEffectParamDuty",      // 9
    "BeatEffectParamScale",     // 10
    "BeatEffectParamScale",     // 11
    "BeatEffectParamScale",     // 12
    "BeatEffectParamHPF",       // 13
    "BeatEffectParamHPF",       // 14
    "BeatEffectParamSpeed",     // 15
    "BeatEffectParamSpeed",     // 16
    "BeatEffectParamSpeed",     // 17
    "BeatEffectParamRate",      // 18
    "BeatEffectParamFadeOut",   // 19
    "BeatEffectParamFillTime",  // 20
    "BeatEffectParamFadeOut",   // 21
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr};

// ------------------------------------------------------------- level / depth
inline constexpr int32_t kLevelMinimum = 0;
// Level runs 0-127 for every type.
inline constexpr int32_t kLevelMaximum = 127;
// Plain text, not name keys.
inline constexpr const char *kLevelMinLabel = "Min";
inline constexpr const char *kLevelMaxLabel = "Max";

// ------------------------------------------------------ slider configuration
struct SliderConfig {
  // Together with maximum, an inclusive range of positions.
  int32_t minimum;
  int32_t maximum;
  // Ticked sliders have one tick per position, maximum - minimum + 1, e.g. 7 for -3 to 3.
  uint32_t tickCount;
  // Reported as a byte, 0 or 1, by VLT_GetFxBankFxParamConfig.
  bool tickMarksOnly;
};

// A slider that stops only at its tick marks.
constexpr SliderConfig ticked(int32_t minimum, int32_t maximum, uint32_t ticks) {
  return {minimum, maximum, ticks, true};
}
// Config for a slider that a type lacks; it is still returned with kSuccess.
inline constexpr SliderConfig kNoSlider{0, 0, 0, false};

// For types 0-21 each range spans exactly the positions of that type's beat slider, e.g. kOctave's
// -3 to 3 for types 10-12. Type 22 has a range although it has no beat slider, and types 23-27
// have none.
inline constexpr std::array<SliderConfig, kTypeCount> kBeatConfigOfType = {
    ticked(1, 12, 12),  // 0
    ticked(1, 7, 7),    // 1
    ticked(1, 11, 11),  // 2
    ticked(1, 11, 11),  // 3
    ticked(1, 10, 10),  // 4
    ticked(1, 11, 11),  // 5
    ticked(1, 11, 11),  // 6
    ticked(1, 11, 11),  // 7
    ticked(1, 11, 11),  // 8
    ticked(1, 11, 11),  // 9
    ticked(-3, 3, 7),   // 10
    ticked(-3, 3, 7),   // 11
    ticked(-3, 3, 7),   // 12
    ticked(1, 12, 12),  // 13
    ticked(1, 12, 12),  // 14
    ticked(1, 11, 11),  // 15
    ticked(1, 11, 11),  // 16
    ticked(1, 9, 9),    // 17
    ticked(1, 12, 12),  // 18
    ticked(1, 9, 9),    // 19
    ticked(1, 8, 8),    // 20
    ticked(1, 6, 6),    // 21
    ticked(1, 9, 9),    // 22
    kNoSlider,         kNoSlider, kNoSlider, kNoSlider, kNoSlider};

// Nine positions, 0-8, one per text of kNumberTexts or kScaleTexts.
inline constexpr SliderConfig kParameterConfig = ticked(0, 8, 9);
// Type 22 keeps kParameterConfig, while types 23-27 get kNoSlider.
inline constexpr std::array<SliderConfig, kTypeCount> kParameterConfigOfType = {
    kParameterConfig, kParameterConfig, kParameterConfig, kParameterConfig, kParameterConfig,
    kParameterConfig, kParameterConfig, kParameterConfig, kParameterConfig, kParameterConfig,
    kParameterConfig, kParameterConfig, kParameterConfig, kParameterConfig, kParameterConfig,
    kParameterConfig, kParameterConfig, kParameterConfig, kParameterConfig, kParameterConfig,
    ticked(0, 2, 3),  // 20 FILL OUT
    kParameterConfig, kParameterConfig, kNoSlider,        kNoSlider,        kNoSlider,
    kNoSlider,        kNoSlider};

// Eight ticks over 0-127 without snapping, so any position in between is allowed.
inline constexpr SliderConfig kLevelConfig{kLevelMinimum, kLevelMaximum, 8, false};

// ---------------------------------------------------------- default positions
struct DefaultPositions {
  // Lies within that type's beat range, e.g. 0 for the octave types, whose range is -3 to 3.
  int32_t beat;
  // Lies within 0-8, or within 0-2 for type 20.
  int32_t parameter;
};

inline constexpr std::array<DefaultPositions, kTypeCount> kDefaultPositionsOfType = {
    {{8, 0}, {4, 0}, {7, 8}, {7, 2}, {9, 4}, {8, 0}, {8, 0}, {8, 0}, {8, 4}, {8, 4},  // 0-9
     {0, 1}, {0, 1}, {0, 1}, {7, 0}, {9, 0}, {8, 8}, {8, 4}, {6, 4}, {8, 4}, {7, 4},  // 10-19
     {1, 1}, {5, 4},                                                                  // 20-21
     {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}};                                // 22-27
// Level default, the same for every type.
inline constexpr int32_t kDefaultLevel = 0;

// ------------------------------------------------------------------ smoothing
inline constexpr std::array<bool, kTypeCount> kSmoothingOfType = {
    false, false, true,  true,  false, false, true,  true, true,  true,  // 0-9
    true,  true,  true,  false, false, true,  true,  true, false, true,  // 10-19
    false, true,  false, false, false, false, false, false};             // 20-27

// Both switches default to 0 for every valid entry.
inline constexpr uint32_t kDefaultSmoothing = 0;
inline constexpr uint32_t kDefaultQ5Mode = 0;

// --------------------------------------------------------------------- filter
inline constexpr const char *kFilterNameKeyFormat = "FXFilterParam%d";
inline constexpr const char *kFilterMinLabel = "1";
inline constexpr const char *kFilterMaxLabel = "9";
inline constexpr uint32_t kFilterDefaultParameter = 4;

// ------------------------------------------------------------ 4-beat loop
inline constexpr std::array<const char *, 7> kLoopLengthTexts = {"1/4", "1/2", "1", "2",
                                                                 "4",   "8",   "16"};
// Unit shown with kLoopLengthTexts.
inline constexpr const char *kLoopLengthUnit = "BEATS";
// These two labels repeat the first and last of kLoopLengthTexts.
inline constexpr const char *kLoopLengthMinLabel = "1/4";
inline constexpr const char *kLoopLengthMaxLabel = "16";

}  // namespace luma::fx::tables
