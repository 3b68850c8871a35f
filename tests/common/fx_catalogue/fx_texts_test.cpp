// Slider names, labels, position texts and beat codes of every effect type,
// the filter and the 4-beat loop length, checked against the catalogue's
// published figures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/fx_catalogue/fx_catalogue.h"
#include "tests/common/fx_catalogue/effect_menu.h"

namespace luma::fx {
namespace {

using test::choiceOfType;

constexpr uint32_t kPid = 20;
// Passed to every text call. The installed lookup takes only a table and a key, so the language
// never reaches it.
constexpr uint32_t kLanguage = 99;

// Names come from the "common" table; the fake table marks what it served.
class FxTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lookup answers "table:key", so each returned text shows which table and key were
    // consulted; common() builds the matching expectation.
    installTextLookup([](std::string_view table, std::string_view key) {
      return std::string(table) + ":" + std::string(key);
    });
  }
  // Cleared so later tests start without a lookup.
  void TearDown() override { installTextLookup(nullptr); }

  static OptionalText common(const char *key) { return std::string("common:") + key; }
};

// One beat slider shared by several effect types: texts[i] sits at position firstPosition + i, and
// codes[i] is the beat code for that position.
struct BeatSliderCase {
  std::vector<uint32_t> types;
  const char *nameKey;
  int32_t firstPosition;
  std::vector<std::string> texts;
  std::vector<uint32_t> codes;
  const char *minLabel;
  const char *maxLabel;
  const char *unit;  // null: none
};

// Built once and shared by both beat tests. Example: type 0 at position 5 is texts[4], "1/3", code
// 17. For the octave row, positions start at -3, so position 0 is texts[3], "0", code 51.
const std::vector<BeatSliderCase> &beatSliders() {
  static const std::vector<BeatSliderCase> cases = {
      {{0, 13, 14, 18},
       "BeatEffectParamBeats",
       1,
       {"1/32", "1/16", "1/8", "1/4", "1/3", "1/2", "3/4", "1", "2", "4", "8", "16"},
       {4, 5, 6, 7, 17, 8, 9, 10, 11, 12, 13, 14},
       "1/32",
       "16",
       nullptr},
      {{1},
       "BeatEffectParamSize",
       1,
       {"1", "10", "25", "50", "75", "90", "100"},
       {32, 33, 34, 35, 36, 37, 38},
       "1",
       "100",
       "%"},
      {{2, 3, 6, 7, 15, 16},
       "BeatEffectParamBeats",
       1,
       {"1/16", "1/8", "1/4", "1/2", "1", "2", "4", "8", "16", "32", "64"},
       {5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16},
       "1/16",
       "64",
       nullptr},
      {{4},
       "BeatEffectParamBeats",
       1,
       {"1/32", "1/16", "1/8", "1/4", "1/3", "1/2", "3/4", "1", "2", "4"},
       {4, 5, 6, 7, 17, 8, 9, 10, 11, 12},
       "1/32",
       "4",
       nullptr},
      {{5, 8, 9},
       "BeatEffectParamBeats",
       1,
       {"1/16", "1/8", "1/4", "1/3", "1/2", "3/4", "1", "2", "4", "8", "16"},
       {5, 6, 7, 17, 8, 9, 10, 11, 12, 13, 14},
       "1/16",
       "16",
       nullptr},
      {{10, 11, 12},
       "BeatEffectParamOctave",
       -3,
       {"-3", "-2", "-1", "0", "+1", "+2", "+3"},
       {48, 49, 50, 51, 52, 53, 54},
       "-3",
       "+3",
       nullptr},
      {{17},
       "BeatEffectParamBeats",
       1,
       {"1/16", "1/8", "1/4", "1/2", "1", "2", "4", "8", "16"},
       {5, 6, 7, 8, 10, 11, 12, 13, 14},
       "1/16",
       "16",
       nullptr},
      {{19},
       "BeatEffectParamBeats",
       1,
       {"1/16", "1/8", "1/4", "1/3", "1/2", "3/4", "1", "2", "R"},
       {5, 6, 7, 17, 8, 9, 10, 11, 240},
       "1/16",
       "R",
       nullptr},
      {{20},
       "BeatEffectParamPattern",
       1,
       {"1", "2", "3", "4", "5", "6", "7", "R"},
       {64, 65, 66, 67, 68, 69, 70, 240},
       "1",
       "R",
       nullptr},
      {{21},
       "BeatEffectParamBeats",
       1,
       {"1/16", "1/8", "1/4", "1/2", "1", "2"},
       {5, 6, 7, 8, 10, 11},
       "1/16",
       "2",
       nullptr},
  };
  return cases;
}

// Turns a null unit into nullopt. The min and max labels are non-null in every row, so they are
// wrapped directly.
OptionalText optional(const char *text) {
  return text ? OptionalText(text) : OptionalText(std::nullopt);
}

// For each type: the beat name, the unit and the end labels for item 1, then every position both
// ways (position to text and code, and code back to the same position).
TEST_F(FxTexts, BeatSliderOfEveryTypeHasItsTextsCodesAndLabels) {
  for (const BeatSliderCase &slider : beatSliders()) {
    for (uint32_t type : slider.types) {
      SCOPED_TRACE("type " + std::to_string(type));
      // choiceOfType gives the menu index and slot that select the type; the unit call below takes
      // the slot before the menu.
      const auto [menu, slot] = choiceOfType(type);
      OptionalText name, unit, minLabel, maxLabel;
      ASSERT_EQ(VLT_GetFxBankFxParamNameText(kPid, menu, slot, kLanguage, &name, nullptr, nullptr),
                100u);
      EXPECT_EQ(name, common(slider.nameKey));
      ASSERT_EQ(
          VLT_GetFxBankFxParamUnitText(kPid, slot, menu, 1, kLanguage, &unit, &minLabel, &maxLabel),
          100u);
      EXPECT_EQ(unit, optional(slider.unit));
      EXPECT_EQ(minLabel, OptionalText(slider.minLabel));
      EXPECT_EQ(maxLabel, OptionalText(slider.maxLabel));

      for (std::size_t i = 0; i < slider.texts.size(); ++i) {
        const int32_t position = slider.firstPosition + static_cast<int32_t>(i);
        OptionalText text;
        uint32_t code = 0;
        // Starts at 99 so a call that writes nothing fails the position check.
        int32_t foundPosition = 99;
        EXPECT_EQ(VLT_GetFxBankFxParamValueText(kPid, menu, slot, 1, position, kLanguage, &text),
                  100u);
        EXPECT_EQ(text, OptionalText(slider.texts[i])) << "position " << position;
        EXPECT_EQ(VLT_GetFxBankFxBeatValue(kPid, menu, slot, position, &code), 100u);
        EXPECT_EQ(code, slider.codes[i]) << "position " << position;
        EXPECT_EQ(VLT_GetFxBankFxBeatIndex(kPid, menu, slot, slider.codes[i], &foundPosition),
                  100u);
        EXPECT_EQ(foundPosition, position) << "code " << slider.codes[i];
      }
    }
  }
}

// Probes one below the first position, one past the last, and far values. The two calls differ:
// the text call still answers 100 and clears its output to nullopt, while the code call refuses
// with 102 and leaves 77 in place.
TEST_F(FxTexts, BeatPositionsOutsideTheSliderHaveNoTextAndNoCode) {
  for (const BeatSliderCase &slider : beatSliders()) {
    for (uint32_t type : slider.types) {
      const auto [menu, slot] = choiceOfType(type);
      const int32_t last = slider.firstPosition + static_cast<int32_t>(slider.texts.size()) - 1;
      for (int32_t position : {slider.firstPosition - 1, last + 1, -1000, 1000}) {
        OptionalText text = "stale";
        uint32_t code = 77;
        EXPECT_EQ(VLT_GetFxBankFxParamValueText(kPid, menu, slot, 1, position, kLanguage, &text),
                  100u);
        EXPECT_EQ(text, std::nullopt) << "type " << type << " position " << position;
        EXPECT_EQ(VLT_GetFxBankFxBeatValue(kPid, menu, slot, position, &code), 102u)
            << "type " << type << " position " << position;
        EXPECT_EQ(code, 77u);
      }
    }
  }
}

// Reverse lookups check the code against the selected menu's own list, so a code valid for one
// menu is refused for another.
TEST_F(FxTexts, BeatEdgeCases) {
  uint32_t code = 0;
  int32_t position = 0;
  // Type 0 (menu 0) at position 5 is 1/3, code 17; 1/3 is not among FLANGER's (menu 13) beats.
  EXPECT_EQ(VLT_GetFxBankFxBeatValue(kPid, 0, 0, 5, &code), 100u);
  EXPECT_EQ(code, 17u);
  EXPECT_EQ(VLT_GetFxBankFxBeatIndex(kPid, 13, 0, 17, &position), 102u);
  // Position 0 is valid for octave effects only (FADER SINE, menu 19).
  EXPECT_EQ(VLT_GetFxBankFxBeatValue(kPid, 19, 0, 0, &code), 100u);
  // 51 is the octave slider's code at position 0, texts[3] of that row.
  EXPECT_EQ(code, 51u);
  EXPECT_EQ(VLT_GetFxBankFxBeatValue(kPid, 0, 0, 0, &code), 102u);
  // A code of another effect family, or no beat code at all.
  EXPECT_EQ(VLT_GetFxBankFxBeatIndex(kPid, 0, 0, 48, &position), 102u);
  // Code 0 appears in no row of beatSliders.
  EXPECT_EQ(VLT_GetFxBankFxBeatIndex(kPid, 0, 0, 0, &position), 102u);
  // Null outputs are refused.
  EXPECT_EQ(VLT_GetFxBankFxBeatValue(kPid, 0, 0, 1, nullptr), 102u);
  EXPECT_EQ(VLT_GetFxBankFxBeatIndex(kPid, 0, 0, 4, nullptr), 102u);
}

// Menu 22 is the software effect of the given slot. It has no beat or parameter names and an empty
// level name, and its unit queries clear all three outputs. Beat text and beat value succeed
// without writing anything, while every reverse lookup is refused.
TEST_F(FxTexts, SoftwareEffectsHaveNoBeatOrParameterSlider) {
  for (uint32_t slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    OptionalText beatName = "stale", parameterName = "stale", levelName = "stale";
    EXPECT_EQ(VLT_GetFxBankFxParamNameText(kPid, 22, slot, kLanguage, &beatName, &parameterName,
                                           &levelName),
              100u);
    EXPECT_EQ(beatName, std::nullopt);
    EXPECT_EQ(parameterName, std::nullopt);
    EXPECT_EQ(levelName, OptionalText(""));
    for (uint32_t item : {1u, 2u}) {
      OptionalText unit = "stale", minLabel = "stale", maxLabel = "stale";
      EXPECT_EQ(VLT_GetFxBankFxParamUnitText(kPid, slot, 22, item, kLanguage, &unit, &minLabel,
                                             &maxLabel),
                100u);
      EXPECT_EQ(unit, std::nullopt);
      EXPECT_EQ(minLabel, std::nullopt);
      EXPECT_EQ(maxLabel, std::nullopt);
    }
    // Beat texts and codes: success without an output.
    OptionalText text = "kept";
    uint32_t code = 77;
    int32_t position = 77;
    EXPECT_EQ(VLT_GetFxBankFxParamValueText(kPid, 22, slot, 1, 1, kLanguage, &text), 100u);
    EXPECT_EQ(text, OptionalText("kept"));
    EXPECT_EQ(VLT_GetFxBankFxBeatValue(kPid, 22, slot, 1, &code), 100u);
    EXPECT_EQ(code, 77u);
    for (uint32_t anyCode : {5u, 48u, 240u}) {
      EXPECT_EQ(VLT_GetFxBankFxBeatIndex(kPid, 22, slot, anyCode, &position), 102u);
    }
    EXPECT_EQ(position, 77);
  }
}

// Parameter names by type. In every case the level name is an empty string, not nullopt.
TEST_F(FxTexts, ParameterSliderNamesByType) {
  const std::vector<std::pair<std::vector<uint32_t>, const char *>> names = {
      {{0, 1, 13, 14}, "BeatEffectParamHPF"},
      {{2}, "BeatEffectParamWidth"},
      {{3}, "BeatEffectParamStage"},
      {{4}, "BeatEffectParamSwing"},
      {{5, 15, 16, 17}, "BeatEffectParamSpeed"},
      {{6, 7}, "BeatEffectParam2ndLfo"},
      {{8, 9}, "BeatEffectParamDuty"},
      {{10, 11, 12}, "BeatEffectParamScale"},
      {{18}, "BeatEffectParamRate"},
      {{19, 21}, "BeatEffectParamFadeOut"},
      {{20}, "BeatEffectParamFillTime"},
  };
  for (const auto &[types, key] : names) {
    for (uint32_t type : types) {
      const auto [menu, slot] = choiceOfType(type);
      OptionalText parameterName, levelName;
      EXPECT_EQ(VLT_GetFxBankFxParamNameText(kPid, menu, slot, kLanguage, nullptr, &parameterName,
                                             &levelName),
                100u);
      EXPECT_EQ(parameterName, common(key)) << "type " << type;
      EXPECT_EQ(levelName, OptionalText("")) << "type " << type;
    }
  }
}

// With neither the beat nor the parameter output given, the call is refused with 102 and the level
// output is left as it was.
TEST_F(FxTexts, NameTextNeedsTheBeatOrTheParameterOutput) {
  OptionalText levelName = "kept";
  EXPECT_EQ(VLT_GetFxBankFxParamNameText(kPid, 0, 0, kLanguage, nullptr, nullptr, &levelName),
            102u);
  EXPECT_EQ(levelName, OptionalText("kept"));
}

// Without an installed lookup, the key itself is returned as the text.
TEST(FxTextsUnlocalized, NameKeyStandsForAMissingTable) {
  installTextLookup(nullptr);
  OptionalText beatName;
  EXPECT_EQ(VLT_GetFxBankFxParamNameText(kPid, 0, 0, kLanguage, &beatName, nullptr, nullptr), 100u);
  EXPECT_EQ(beatName, OptionalText("BeatEffectParamBeats"));
}

// Item 2 texts by position starting at 0; null labels mean the slider has no end labels.
struct ParameterCase {
  std::vector<uint32_t> types;
  std::vector<std::string> texts;
  const char *minLabel;  // null: none
  const char *maxLabel;
};

// Each text holds one line break; plain numbers have an empty first line. Types 22 to 27 share the
// numbers but have no labels, and type 20 has only three values.
TEST_F(FxTexts, ParameterSliderTextsAndLabelsByType) {
  const std::vector<std::string> numbers = {"\n1", "\n2", "\n3", "\n4", "\n5",
                                            "\n6", "\n7", "\n8", "\n9"};
  const std::vector<ParameterCase> cases = {
      {{10, 11, 12},
       {"AUTO\nSCALE", "\nMAJOR", "\nMINOR", "MINOR\nH", "JAPA-\nNESE", "CHI-\nNESE", "HAWAI-\nIAN",
        "\nRYUKYU", "2OCT\nANALOG"},
       nullptr,
       nullptr},
      {{20}, {"\n1", "\n2", "\n4"}, "1", "4"},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 21}, numbers, "1", "9"},
      {{22, 23, 24, 25, 26, 27}, numbers, nullptr, nullptr},
  };
  for (const ParameterCase &parameter : cases) {
    for (uint32_t type : parameter.types) {
      SCOPED_TRACE("type " + std::to_string(type));
      const auto [menu, slot] = choiceOfType(type);
      for (std::size_t value = 0; value < parameter.texts.size(); ++value) {
        OptionalText text;
        EXPECT_EQ(VLT_GetFxBankFxParamValueText(kPid, menu, slot, 2, static_cast<int32_t>(value),
                                                kLanguage, &text),
                  100u);
        EXPECT_EQ(text, OptionalText(parameter.texts[value])) << "value " << value;
      }
      // Beyond the last value, and below the first, there is no text.
      for (int32_t value : {static_cast<int32_t>(parameter.texts.size()), 9, -1}) {
        OptionalText text = "stale";
        EXPECT_EQ(VLT_GetFxBankFxParamValueText(kPid, menu, slot, 2, value, kLanguage, &text),
                  100u);
        EXPECT_EQ(text, std::nullopt) << "value " << value;
      }
      OptionalText unit = "stale", minLabel, maxLabel;
      EXPECT_EQ(
          VLT_GetFxBankFxParamUnitText(kPid, slot, menu, 2, kLanguage, &unit, &minLabel, &maxLabel),
          100u);
      EXPECT_EQ(unit, std::nullopt);
      EXPECT_EQ(minLabel, optional(parameter.minLabel));
      EXPECT_EQ(maxLabel, optional(parameter.maxLabel));
    }
  }
}

// Item 3 shows the plain decimal value, for example 64 as "64", and labels its ends Min and Max
// for every type sampled.
TEST_F(FxTexts, LevelSliderShowsTheNumberBetweenMinAndMax) {
  for (uint32_t type : {0u, 10u, 20u, 22u, 27u}) {
    const auto [menu, slot] = choiceOfType(type);
    for (int32_t value : {0, 64, 127}) {
      OptionalText text;
      EXPECT_EQ(VLT_GetFxBankFxParamValueText(kPid, menu, slot, 3, value, kLanguage, &text), 100u);
      EXPECT_EQ(text, OptionalText(std::to_string(value)));
    }
    OptionalText unit = "stale", minLabel, maxLabel;
    EXPECT_EQ(
        VLT_GetFxBankFxParamUnitText(kPid, slot, menu, 3, kLanguage, &unit, &minLabel, &maxLabel),
        100u);
    EXPECT_EQ(unit, std::nullopt);
    EXPECT_EQ(minLabel, OptionalText("Min"));
    EXPECT_EQ(maxLabel, OptionalText("Max"));
  }
}

// The same `text` serves as all three unit outputs, and it must stay "kept" after every refusal.
TEST_F(FxTexts, ItemsOtherThanTheThreeSlidersAreRefused) {
  for (uint32_t item : {0u, 4u, 255u}) {
    OptionalText text = "kept";
    EXPECT_EQ(VLT_GetFxBankFxParamValueText(kPid, 0, 0, item, 1, kLanguage, &text), 102u);
    EXPECT_EQ(VLT_GetFxBankFxParamUnitText(kPid, 0, 0, item, kLanguage, &text, &text, &text), 102u);
    EXPECT_EQ(text, OptionalText("kept"));
  }
  EXPECT_EQ(VLT_GetFxBankFxParamValueText(kPid, 0, 0, 1, 1, kLanguage, nullptr), 102u);
  // The unit call takes the slot first: slot 22 does not exist.
  OptionalText unit;
  // Slot 22 is refused here although menu 22 is valid, because the unit call reads its first
  // argument as the slot.
  EXPECT_EQ(VLT_GetFxBankFxParamUnitText(kPid, 22, 0, 1, kLanguage, &unit, nullptr, nullptr), 102u);
  EXPECT_EQ(VLT_GetFxBankFxParamUnitText(kPid, 0, 23, 1, kLanguage, &unit, nullptr, nullptr), 102u);
}

// Filter types 0 to 4: the name key is FXFilterParam followed by filterType + 1, positions 0 to 8
// display as 1 to 9, and the default position is 4, which displays as "5".
TEST_F(FxTexts, FilterParameterOfEachFilterType) {
  for (uint32_t filterType = 0; filterType < 5; ++filterType) {
    SCOPED_TRACE("filter type " + std::to_string(filterType));
    OptionalText name, unit = "stale", minLabel, maxLabel;
    EXPECT_EQ(VLT_GetFxBankFilterParamNameText(kPid, filterType, kLanguage, &name), 100u);
    EXPECT_EQ(name, common(("FXFilterParam" + std::to_string(filterType + 1)).c_str()));
    EXPECT_EQ(
        VLT_GetFxBankFilterParamUnitText(kPid, filterType, kLanguage, &unit, &minLabel, &maxLabel),
        100u);
    EXPECT_EQ(unit, std::nullopt);
    EXPECT_EQ(minLabel, OptionalText("1"));
    EXPECT_EQ(maxLabel, OptionalText("9"));
    for (int32_t value = 0; value <= 8; ++value) {
      OptionalText text;
      EXPECT_EQ(VLT_GetFxBankFilterParamValueText(kPid, filterType, value, kLanguage, &text), 100u);
      EXPECT_EQ(text, OptionalText(std::to_string(value + 1)));
    }
    uint32_t value = 0;
    EXPECT_EQ(VLT_GetFxBankFilterDefaultParam(kPid, filterType, &value), 100u);
    EXPECT_EQ(value, 4u);
  }
}

// Type 5 is refused by all four filter calls, and neither output is written.
TEST_F(FxTexts, FilterTypeAboveFourIsRefused) {
  OptionalText text = "kept";
  uint32_t value = 9;
  EXPECT_EQ(VLT_GetFxBankFilterParamNameText(kPid, 5, kLanguage, &text), 102u);
  EXPECT_EQ(VLT_GetFxBankFilterParamUnitText(kPid, 5, kLanguage, &text, &text, &text), 102u);
  EXPECT_EQ(VLT_GetFxBankFilterParamValueText(kPid, 5, 0, kLanguage, &text), 102u);
  EXPECT_EQ(VLT_GetFxBankFilterDefaultParam(kPid, 5, &value), 102u);
  EXPECT_EQ(text, OptionalText("kept"));
  EXPECT_EQ(value, 9u);
}

// Indices 0 to 6 map to the seven lengths. Index 7 is refused and leaves the output as it was. The
// info labels are the first and last lengths.
TEST(FxLoopLength, TextsOfTheSevenLengths) {
  const std::vector<std::string> texts = {"1/4", "1/2", "1", "2", "4", "8", "16"};
  for (uint32_t index = 0; index < texts.size(); ++index) {
    OptionalText text;
    EXPECT_EQ(VLT_Get4BeatLoopButtonLengthText(kPid, index, kLanguage, &text), 100u);
    EXPECT_EQ(text, OptionalText(texts[index]));
  }
  OptionalText text = "kept";
  EXPECT_EQ(VLT_Get4BeatLoopButtonLengthText(kPid, 7, kLanguage, &text), 102u);
  EXPECT_EQ(text, OptionalText("kept"));

  OptionalText unit, minLabel, maxLabel;
  EXPECT_EQ(VLT_Get4BeatLoopButtonLengthInfoText(kPid, kLanguage, &unit, &minLabel, &maxLabel),
            100u);
  EXPECT_EQ(unit, OptionalText("BEATS"));
  EXPECT_EQ(minLabel, OptionalText("1/4"));
  EXPECT_EQ(maxLabel, OptionalText("16"));
}

}  // namespace
}  // namespace luma::fx
