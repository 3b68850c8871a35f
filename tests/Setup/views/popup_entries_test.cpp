// The pop-up entry table over the settings library: which call each pop-up
// number makes, with which channel or slot and the user's language, and what
// a refused call gives.
#include <gtest/gtest.h>

#include <string>

#include "Setup/binding/wrappers.h"
#include "Setup/views/caution_content_view.h"
#include "Setup/views/popup_entries.h"

namespace luma::setup {
namespace {

// The calls that reached the library, and what it answers.
std::string lastCall;
// The single answer returned by every fake below, so one assignment refuses every library call at
// once; SetUp puts it back to success.
VLTResult answer = VLT_RESULT_SUCCESS;

// Only the most recent call is kept, so each check sees just the call its own lookup made.
VLTResult record(std::string call) {
  lastCall = std::move(call);
  return answer;
}

// Joins the values with commas inside parentheses: {20, 1, 0, 99} gives "(20,1,0,99)".
std::string args(std::initializer_list<uint32_t> values) {
  std::string text;
  for (const auto value : values) text += (text.empty() ? "" : ",") + std::to_string(value);
  return "(" + text + ")";
}

// The out value is set to 7 even when the answer is a refusal, so a zero count from the entries
// can only come from the table honouring that refusal.
VLTResult count(const std::string &name, std::initializer_list<uint32_t> values, uint32_t *out) {
  *out = 7;
  return record(name + args(values));
}

// The text is set to "entry" even on a refusal, so a missing text shows that the refusal was
// honoured.
VLTResult text(const std::string &name, std::initializer_list<uint32_t> values, const char **out) {
  *out = "entry";
  return record(name + args(values));
}

// Each bound function is a captureless lambda that records a short tag and its arguments;
// functions not assigned here keep their defaults.
LibraryFunctions fakeLibrary() {
  LibraryFunctions f;
  f.GetNumOfInputAudioIndex = [](uint32_t p, uint32_t c, uint32_t *n) {
    return count("NumOfInputAudio", {p, c}, n);
  };
  f.GetUSBInputAudioText = [](uint32_t p, uint32_t c, uint32_t i, uint32_t l, const char **t) {
    return text("USBInputAudioText", {p, c, i, l}, t);
  };
  f.GetNumOfBoostLevelIndex = [](uint32_t p, uint32_t *n) { return count("NumOfBoost", {p}, n); };
  f.GetBoostLevelText = [](uint32_t p, uint32_t i, uint32_t l, const char **t) {
    return text("BoostText", {p, i, l}, t);
  };
  f.GetMidiChannelText = [](uint32_t p, uint32_t i, uint32_t l, const char **t) {
    return text("MidiText", {p, i, l}, t);
  };
  f.GetNumOfCROSSFADERModeIndex = [](uint32_t p, uint32_t *n) {
    return count("NumOfCrossfader", {p}, n);
  };
  f.GetCROSSFADERModeText = [](uint32_t p, uint32_t i, uint32_t l, const char **t) {
    return text("CrossfaderText", {p, i, l}, t);
  };
  f.GetNumOfFXBANKFilterModeIndex = [](uint32_t p, uint32_t *n) {
    return count("NumOfFilter", {p}, n);
  };
  f.GetFXBANKFilterModeText = [](uint32_t p, uint32_t i, uint32_t l, const char **t) {
    return text("FilterText", {p, i, l}, t);
  };
  f.GetNumOfFXBANKBFXModeIndex = [](uint32_t p, uint32_t s, uint32_t *n) {
    return count("NumOfBeatEffect", {p, s}, n);
  };
  f.GetFXBANKBFXModeText = [](uint32_t p, uint32_t s, uint32_t i, uint32_t l, const char **t) {
    return text("BeatEffectText", {p, s, i, l}, t);
  };
  f.GetNumOfFaderStartModeIndex = [](uint32_t p, uint32_t *n) {
    return count("NumOfFaderStart", {p}, n);
  };
  f.GetFaderStartModeText = [](uint32_t p, uint32_t i, uint32_t l, const char **t) {
    return text("FaderStartText", {p, i, l}, t);
  };
  // The warning index w comes after the text out pointer but is recorded last, so
  // routingWarningText(1, 2, 101) is logged as "(20,1,101,99,2)".
  f.GetWarningTextForSetUSBAudioInput = [](uint32_t p, uint32_t c, uint32_t r, uint32_t l,
                                           const char **t, uint32_t w) {
    return text("WarningText", {p, c, r, l, w}, t);
  };
  return f;
}

class PopupEntriesTest : public testing::Test {
 protected:
  // The fake functions are installed before each test, and TearDown installs an empty set, so no
  // test sees another test's library or a stale call.
  void SetUp() override {
    installLibraryFunctions(fakeLibrary());
    lastCall.clear();
    answer = VLT_RESULT_SUCCESS;
  }
  void TearDown() override { installLibraryFunctions({}); }

  LibraryPopupEntries entries;
};

struct CountCase {
  int popup;
  // Pop-ups 6 and 16 are answered without the library: 16 entries and 0 entries.
  std::string call;  // empty: no call
  int count;
};

TEST_F(PopupEntriesTest, EachPopupCountsWithItsOwnCall) {
  const CountCase cases[] = {
      {0, "NumOfInputAudio(20,0)", 7}, {4, "NumOfInputAudio(20,4)", 7},
      {5, "NumOfBoost(20)", 7},        {6, "", 16},
      {7, "NumOfCrossfader(20)", 7},   {8, "NumOfFilter(20)", 7},
      {9, "NumOfBeatEffect(20,0)", 7}, {14, "NumOfBeatEffect(20,5)", 7},
      {15, "NumOfFaderStart(20)", 7},  {16, "", 0},
  };
  // lastCall is cleared for every case, so an empty expected call proves that no library call was
  // made.
  for (const auto &c : cases) {
    lastCall.clear();
    EXPECT_EQ(entries.count(c.popup), c.count) << "pop-up " << c.popup;
    EXPECT_EQ(lastCall, c.call) << "pop-up " << c.popup;
  }
}

struct TextCase {
  int popup, entry;
  std::string call;
  std::optional<juce::String> text;
};

TEST_F(PopupEntriesTest, EachPopupTakesItsTextsInTheUsersLanguage) {
  // The first recorded argument is 20 in every case, and the language is 99 in every text call;
  // beat-effect slots follow from the pop-up number, so pop-up 9 asks for slot 0, 10 for slot 1
  // and 14 for slot 5.
  const TextCase cases[] = {
      {1, 0, "USBInputAudioText(20,1,0,99)", "entry"},
      {3, 5, "USBInputAudioText(20,3,5,99)", "entry"},
      {5, 2, "BoostText(20,2,99)", "entry"},
      {6, 2, "MidiText(20,2,99)", "CH 3"},
      {7, 1, "CrossfaderText(20,1,99)", "entry"},
      {8, 4, "FilterText(20,4,99)", "entry"},
      {10, 3, "BeatEffectText(20,1,3,99)", "entry"},
      {15, 0, "FaderStartText(20,0,99)", "entry"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(entries.text(c.popup, c.entry), c.text) << "pop-up " << c.popup;
    EXPECT_EQ(lastCall, c.call) << "pop-up " << c.popup;
  }
}

// Refusals give zero counts and no texts, but pop-up 6 still counts 16 without asking the library.
TEST_F(PopupEntriesTest, RefusedCallsGiveNoEntriesAndNoTexts) {
  answer = VLT_RESULT_INVALID_ARGUMENT;
  EXPECT_EQ(entries.count(0), 0);
  EXPECT_EQ(entries.count(11), 0);
  EXPECT_EQ(entries.text(2, 1), std::nullopt);
  // The MIDI channel text is ours, but only where the library has the channel.
  EXPECT_EQ(entries.text(6, 0), std::nullopt);
  EXPECT_EQ(entries.count(6), 16);
}

// With no functions bound, lookups give an empty list and no text instead of failing.
TEST_F(PopupEntriesTest, UnboundLibraryGivesEmptyLists) {
  installLibraryFunctions({});
  EXPECT_EQ(entries.count(3), 0);
  EXPECT_EQ(entries.text(8, 0), std::nullopt);
}

TEST_F(PopupEntriesTest, CautionAsksForTheWarningOfChannelResultAndWarning) {
  EXPECT_EQ(routingWarningText(1, 2, 101), juce::String("entry"));
  EXPECT_EQ(lastCall, "WarningText(20,1,101,99,2)");
  // A refused warning call gives no text, so the caution has nothing to show.
  answer = VLT_RESULT_INVALID_ARGUMENT;
  EXPECT_EQ(routingWarningText(0, 0, 101), std::nullopt);
}

}  // namespace
}  // namespace luma::setup
