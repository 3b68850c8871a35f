// The Pref page's actions against the recording stand-in library: what a
// control's change writes, what start-up writes (only the crossfader
// curve), and what the controls are told to show.
#include <gtest/gtest.h>

#include "Setup/pages/preferences_page.h"
#include "Setup/window/window_controller.h"
#include "tests/Setup/window/effect_views_fake.h"
#include "tests/Setup/window/preference_views_fake.h"
#include "tests/Setup/window/recording_library.h"
#include "tests/Setup/window/window_fakes.h"
#include "tests/support/temp_folder.h"

namespace luma::setup {
namespace {

using testing::RecordedCall;
using testing::RecordingLibrary;
using testing::RecordingPreferenceViews;
using testing::RecordingViews;
using Args = std::vector<uint64_t>;

// Every setter the page may call, by the library's export names.
const std::vector<std::string> kPreferenceSetters = {"VLT_Set4BEATLOOPBUTTONTypeIndex",
                                                     "VLT_Set4BeatLoopButtonLengthIndex",
                                                     "VLT_SetPADModeIndex",
                                                     "VLT_SetCROSSFADERCUTLAGIndex",
                                                     "VLT_SetCROSSFADERCUTLAGModeIndex",
                                                     "VLT_SetTimeModeIndex",
                                                     "VLT_SetHotCueCntDwnIndex",
                                                     "VLT_SetRpmButtonModeIndex",
                                                     "VLT_SetSlowSpeedStabilizerModeIndex"};

// Each test gets a fresh recording library and a page wired straight to recording views and
// controls, with no window controller. Only calls the page itself makes are recorded.
class PreferencesPageTest : public ::testing::Test {
 protected:
  // library_ is declared before page_, so the library is installed before the page is constructed.
  PreferencesPageTest() : library_(testing::installRecordingLibrary()) {}
  ~PreferencesPageTest() override { testing::installNoLibrary(); }

  // The preference setters called from index `from` of the recorded calls.
  std::vector<RecordedCall> writesFrom(size_t from = 0) const {
    std::vector<RecordedCall> writes;
    // The outer loop runs over calls, so writes keep their recorded order. Reads and other calls
    // match no setter name. A `from` at or past the end yields an empty list.
    for (size_t i = from; i < library_.calls.size(); ++i)
      for (const std::string &setter : kPreferenceSetters)
        if (library_.calls[i].name == setter) writes.push_back(library_.calls[i]);
    return writes;
  }
  std::vector<std::string> writtenNames(size_t from = 0) const {
    std::vector<std::string> names;
    for (const RecordedCall &call : writesFrom(from)) names.push_back(call.name);
    return names;
  }
  // Start-up with these stored values (export name of the read -> value).
  void startWith(const std::map<std::string, uint32_t> &stored) {
    // Each listed read gets the value as its single output; reads not listed keep whatever the
    // library answers by default.
    for (const auto &[read, value] : stored) library_.outputs[read] = {value};
    page_.readStartupValues();
  }

  RecordingLibrary &library_;
  RecordingViews views_;
  RecordingPreferenceViews controls_;
  // Declared last, so the views and controls it is given are already built.
  PreferencesPage page_{views_, controls_};
};

struct BoxCase {
  PreferenceBox box;
  const char *setter;
};

// For each box, the sequence on, on again, off should give exactly two writes: 1 then 0. The
// repeated on must write nothing because the value did not change.
TEST_F(PreferencesPageTest, ACheckBoxWritesOnlyWhenItsValueChanges) {
  for (const BoxCase &c :
       {BoxCase{PreferenceBox::kFourBeatLoop, "VLT_Set4BEATLOOPBUTTONTypeIndex"},
        BoxCase{PreferenceBox::kPadMode, "VLT_SetPADModeIndex"},
        BoxCase{PreferenceBox::kHotCueCountDown, "VLT_SetHotCueCntDwnIndex"},
        BoxCase{PreferenceBox::kSlowSpeedStabilizer, "VLT_SetSlowSpeedStabilizerModeIndex"}}) {
    SCOPED_TRACE(c.setter);
    // Counting from here keeps the writes of earlier boxes in the loop out of this case.
    const size_t from = library_.calls.size();
    page_.onCheckBox(c.box, true);
    EXPECT_TRUE(controls_.boxes[c.box]);
    page_.onCheckBox(c.box, true);  // the same state again
    page_.onCheckBox(c.box, false);
    EXPECT_FALSE(controls_.boxes[c.box]);
    const auto writes = writesFrom(from);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].name, c.setter);
    // Arguments are the product id followed by the new value.
    EXPECT_EQ(writes[0].args, (Args{VLT_PRODUCT_ID, 1}));
    EXPECT_EQ(writes[1].args, (Args{VLT_PRODUCT_ID, 0}));
  }
}

// Turning the box off disables the length slider but keeps its value, and only the type setter is
// written. Turning it back on re-enables the slider with the same length.
TEST_F(PreferencesPageTest, TheFourBeatBoxOffKeepsTheLengthAndDisablesItsSlider) {
  page_.onCheckBox(PreferenceBox::kFourBeatLoop, true);
  EXPECT_TRUE(controls_.sliderEnabled[PreferenceSlider::kLoopLength]);
  // Slider index 5 reads "8". Across these tests, indices 0, 2, 3, 4, 5 and 6 are labelled 1/4, 1,
  // 2, 4, 8 and 16 beats.
  page_.onSliderChange(PreferenceSlider::kLoopLength, 5);
  EXPECT_EQ(controls_.valueTexts[PreferenceSlider::kLoopLength], "8");

  const size_t from = library_.calls.size();
  page_.onCheckBox(PreferenceBox::kFourBeatLoop, false);
  EXPECT_FALSE(controls_.sliderEnabled[PreferenceSlider::kLoopLength]);
  EXPECT_EQ(page_.values().fourBeatLoopLength, 5u);
  page_.onCheckBox(PreferenceBox::kFourBeatLoop, true);
  EXPECT_TRUE(controls_.sliderEnabled[PreferenceSlider::kLoopLength]);
  // Off and on again: the type twice, the length never.
  EXPECT_EQ(writtenNames(from), (std::vector<std::string>{"VLT_Set4BEATLOOPBUTTONTypeIndex",
                                                          "VLT_Set4BEATLOOPBUTTONTypeIndex"}));
  EXPECT_EQ(page_.values().fourBeatLoopLength, 5u);
}

struct PairCase {
  PreferencePair pair;
  const char *setter;
};

// Clicking the already selected button writes nothing. A second click on the newly selected one
// writes nothing either. So first, second, second, first gives two writes: 1 then 0.
TEST_F(PreferencesPageTest, ARadioPairClickedTwiceWritesOnceAndTheSelectedOneWritesNothing) {
  for (const PairCase &c :
       {PairCase{PreferencePair::kTimeMode, "VLT_SetTimeModeIndex"},
        PairCase{PreferencePair::kRpmButtonMode, "VLT_SetRpmButtonModeIndex"}}) {
    SCOPED_TRACE(c.setter);
    const size_t from = library_.calls.size();
    page_.onRadioButton(c.pair, RadioButton::kFirst, true);  // mode 0 is the stored one
    EXPECT_EQ(controls_.selected[c.pair], 0);
    EXPECT_TRUE(writesFrom(from).empty());
    page_.onRadioButton(c.pair, RadioButton::kSecond, true);
    // Same button again, so no write; the count below stays at two.
    page_.onRadioButton(c.pair, RadioButton::kSecond, true);
    EXPECT_EQ(controls_.selected[c.pair], 1);
    page_.onRadioButton(c.pair, RadioButton::kFirst, true);
    EXPECT_EQ(controls_.selected[c.pair], 0);
    const auto writes = writesFrom(from);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].name, c.setter);
    EXPECT_EQ(writes[0].args, (Args{VLT_PRODUCT_ID, 1}));
    EXPECT_EQ(writes[1].args, (Args{VLT_PRODUCT_ID, 0}));
  }
}

struct SliderCase {
  PreferenceSlider slider;
  int value;
  const char *setter;
  const char *label;
};

// The cases run in order on one fixture, so each case's "already stored" value is what the
// previous case left. Loop length starts at 0, and the second 52 for the cut lag follows the
// first, so both expect no write. The label is checked either way.
TEST_F(PreferencesPageTest, ASliderWritesAChangedValueAndLabelsIt) {
  for (const SliderCase &c :
       {SliderCase{PreferenceSlider::kLoopLength, 0, nullptr, "1/4"},  // stored 0 already
        SliderCase{PreferenceSlider::kLoopLength, 6, "VLT_Set4BeatLoopButtonLengthIndex", "16"},
        SliderCase{PreferenceSlider::kLoopLength, 3, "VLT_Set4BeatLoopButtonLengthIndex", "2"},
        SliderCase{PreferenceSlider::kCutLag, 52, "VLT_SetCROSSFADERCUTLAGIndex", "52"},
        SliderCase{PreferenceSlider::kCutLag, 52, nullptr, "52"},
        SliderCase{PreferenceSlider::kCutLag, 7, "VLT_SetCROSSFADERCUTLAGIndex", "7"}}) {
    SCOPED_TRACE(c.label);
    const size_t from = library_.calls.size();
    page_.onSliderChange(c.slider, c.value);
    EXPECT_EQ(controls_.valueTexts[c.slider], c.label);
    const auto writes = writesFrom(from);
    if (c.setter == nullptr) {
      EXPECT_TRUE(writes.empty());
      continue;
    }
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].name, c.setter);
    // The slider's index itself is written, not its label; for example, loop length 6 sends 6, not
    // 16.
    EXPECT_EQ(writes[0].args, (Args{VLT_PRODUCT_ID, static_cast<uint64_t>(c.value)}));
  }
}

// Every read returns a stored value, and nothing is written back. Each box is checked, both pairs
// select their second button, and each slider gets its value and label. The crossfader mode is
// kept in values() only.
TEST_F(PreferencesPageTest, StartUpShowsTheStoredValuesAndWritesNothing) {
  startWith({{"VLT_Get4BEATLOOPBUTTONTypeIndex", 1},
             {"VLT_GetCurrent4BeatLoopButtonLengthIndex", 4},
             {"VLT_GetPADModeIndex", 1},
             {"VLT_GetTimeModeIndex", 1},
             {"VLT_GetHotCueCntDwnIndex", 1},
             {"VLT_GetRpmButtonModeIndex", 1},
             {"VLT_GetSlowSpeedStabilizerModeIndex", 1},
             {"VLT_GetCROSSFADERCUTLAGIndex", 20},
             {"VLT_GetCurrentCROSSFADERModeIndex", 2}});
  EXPECT_TRUE(writesFrom().empty());
  for (PreferenceBox box : {PreferenceBox::kFourBeatLoop, PreferenceBox::kPadMode,
                            PreferenceBox::kHotCueCountDown, PreferenceBox::kSlowSpeedStabilizer})
    EXPECT_TRUE(controls_.boxes[box]);
  // Remaining time and long press are drawn selected.
  EXPECT_EQ(controls_.selected[PreferencePair::kTimeMode], 1);
  EXPECT_EQ(controls_.selected[PreferencePair::kRpmButtonMode], 1);
  EXPECT_EQ(controls_.sliderValues[PreferenceSlider::kLoopLength], 4);
  EXPECT_TRUE(controls_.sliderEnabled[PreferenceSlider::kLoopLength]);
  EXPECT_EQ(controls_.valueTexts[PreferenceSlider::kLoopLength], "4");
  EXPECT_EQ(controls_.sliderValues[PreferenceSlider::kCutLag], 20);
  EXPECT_EQ(controls_.valueTexts[PreferenceSlider::kCutLag], "20");
  EXPECT_EQ(page_.values().crossFaderMode, 2u);
}

// Values stored beyond a control's range (by the command line, or an older
// version) stand at the control's end and stay stored: neither start-up
// nor the curve's start-up push nor a connect rewrites them.
TEST_F(PreferencesPageTest, StartUpKeepsStoredValuesBeyondTheControlsRange) {
  // Each stored value is beyond its control: length 9 and cut lag 200 exceed the slider ends
  // checked below (6 and 52), and curve 7 exceeds three.
  startWith({{"VLT_Get4BEATLOOPBUTTONTypeIndex", 1},
             {"VLT_GetCurrent4BeatLoopButtonLengthIndex", 9},
             {"VLT_GetCROSSFADERCUTLAGIndex", 200},
             {"VLT_GetCurrentCROSSFADERModeIndex", 7}});
  // A curve of 7 is not pushed at start-up; the whole-window test below expects the same.
  page_.sendStartupCurve();
  // The message is built only when the check fails, that is when writes exist, so front() then has
  // an element.
  EXPECT_TRUE(writesFrom().empty()) << writtenNames().front();
  // The slider stands clamped at its end, while the label and values() keep the stored 200.
  EXPECT_EQ(controls_.sliderValues[PreferenceSlider::kCutLag], 52);
  EXPECT_EQ(controls_.valueTexts[PreferenceSlider::kCutLag], "200");
  EXPECT_EQ(controls_.sliderValues[PreferenceSlider::kLoopLength], 6);
  EXPECT_EQ(page_.values().crossFaderCutLag, 200u);
  EXPECT_EQ(page_.values().fourBeatLoopLength, 9u);

  const size_t from = library_.calls.size();
  // Other setters may be written on connect; only the curve setter must not be, since the stored
  // curve is unknown.
  page_.sendToController();
  for (const RecordedCall &call : writesFrom(from))
    EXPECT_NE(call.name, "VLT_SetCROSSFADERCUTLAGModeIndex") << "an unknown curve was replaced";

  // Moving the slider is the user's choice: it is written.
  page_.onSliderChange(PreferenceSlider::kCutLag, 51);
  // args[1] is the value after the product id; 51 is written though it is below the stored 200.
  ASSERT_FALSE(library_.named("VLT_SetCROSSFADERCUTLAGIndex").empty());
  EXPECT_EQ(library_.named("VLT_SetCROSSFADERCUTLAGIndex").back().args[1], 51u);
}

// An error result from a read leaves its value at 0 even though an output of 1 is recorded for it.
TEST_F(PreferencesPageTest, AFailedStartUpReadLeavesZeroOnItsControl) {
  library_.answer("VLT_GetPADModeIndex", {VLT_RESULT_INVALID_ARGUMENT});
  library_.answer("VLT_GetTimeModeIndex", {VLT_RESULT_INVALID_ARGUMENT});
  library_.answer("VLT_Get4BEATLOOPBUTTONTypeIndex", {VLT_RESULT_INVALID_ARGUMENT});
  startWith({{"VLT_GetPADModeIndex", 1},
             {"VLT_GetTimeModeIndex", 1},
             {"VLT_Get4BEATLOOPBUTTONTypeIndex", 1},
             {"VLT_GetCurrent4BeatLoopButtonLengthIndex", 5}});
  EXPECT_EQ(page_.values().padMode, 0u);
  EXPECT_FALSE(controls_.boxes[PreferenceBox::kPadMode]);
  EXPECT_EQ(controls_.selected[PreferencePair::kTimeMode], 0);
  // The length was read; its slider stays disabled with the box off.
  EXPECT_EQ(controls_.sliderValues[PreferenceSlider::kLoopLength], 5);
  EXPECT_FALSE(controls_.sliderEnabled[PreferenceSlider::kLoopLength]);
  EXPECT_TRUE(writesFrom().empty());
}

// Setter errors are not rolled back: the page keeps the user's values and shows them, and
// sendToController sends them again.
TEST_F(PreferencesPageTest, SetterResultsAreIgnoredAndTheNextConnectSendsTheUsersValues) {
  for (const std::string &setter : kPreferenceSetters)
    library_.answer(setter, {VLT_RESULT_INVALID_ARGUMENT});
  page_.onCheckBox(PreferenceBox::kPadMode, true);
  page_.onRadioButton(PreferencePair::kTimeMode, RadioButton::kSecond, true);
  page_.onSliderChange(PreferenceSlider::kCutLag, 30);
  EXPECT_EQ(page_.values().padMode, 1u);
  EXPECT_EQ(page_.values().timeMode, 1u);
  EXPECT_EQ(page_.values().crossFaderCutLag, 30u);
  EXPECT_TRUE(controls_.boxes[PreferenceBox::kPadMode]);

  const size_t from = library_.calls.size();
  page_.sendToController();
  std::map<std::string, uint64_t> sent;
  // Later writes of the same setter overwrite earlier ones, so this holds the last value sent for
  // each.
  for (const RecordedCall &call : writesFrom(from)) sent[call.name] = call.args[1];
  EXPECT_EQ(sent["VLT_SetPADModeIndex"], 1u);
  EXPECT_EQ(sent["VLT_SetTimeModeIndex"], 1u);
  EXPECT_EQ(sent["VLT_SetCROSSFADERCUTLAGIndex"], 30u);
}

// Hiding sends no loop length texts; showing sends the unit, the end labels and the current
// value's label, here index 2 as "1".
TEST_F(PreferencesPageTest, ShowingThePageRefreshesTheLoopLengthLabels) {
  page_.onSliderChange(PreferenceSlider::kLoopLength, 2);
  page_.preferenceHide(true);
  EXPECT_FALSE(controls_.shown);
  EXPECT_EQ(controls_.infoRefreshes, 0);
  page_.preferenceHide(false);
  EXPECT_TRUE(controls_.shown);
  EXPECT_EQ(controls_.unit, "BEATS");
  EXPECT_EQ(controls_.minimumLabel, "1/4");
  EXPECT_EQ(controls_.maximumLabel, "16");
  EXPECT_EQ(controls_.valueTexts[PreferenceSlider::kLoopLength], "1");
}

// The whole window's start-up: the stored curve reaches the pop-up and the
// controller, nothing else is written. A curve above three shows as curve
// 1 and is neither sent nor stored again.
struct CurveCase {
  // readResult and stored are what the curve read returns; shownAndSent is the curve expected on
  // the pop-up and in the write; sent is whether the curve setter is called at all.
  uint32_t readResult;
  uint32_t stored;
  uint64_t shownAndSent;
  bool sent = true;
};

// Each case installs a fresh library and a whole window controller over fakes, opened on the Pref
// tab. Stored 7 shows as 1 and is not sent. Stored 3 and 0 are shown and sent unchanged. A failed
// read shows and sends 0 even though the output is 2.
TEST(PreferencesStartUpTest, WritesNothingButTheCurveAndACurveAboveThreeShowsAsOne) {
  for (const CurveCase &c :
       {CurveCase{VLT_RESULT_SUCCESS, 7, 1, false}, CurveCase{VLT_RESULT_SUCCESS, 3, 3},
        CurveCase{VLT_RESULT_SUCCESS, 0, 0}, CurveCase{VLT_RESULT_INVALID_ARGUMENT, 2, 0}}) {
    SCOPED_TRACE(c.stored);
    RecordingLibrary &library = testing::installRecordingLibrary();
    library.outputs["VLT_GetCurrentCROSSFADERModeIndex"] = {c.stored};
    library.answer("VLT_GetCurrentCROSSFADERModeIndex", {c.readResult});
    library.outputs["VLT_GetTimeModeIndex"] = {1};
    library.outputs["VLT_GetCROSSFADERCUTLAGIndex"] = {7};
    luma::test::TempFolder folder;
    RecordingViews views;
    RecordingPreferenceViews controls;
    testing::RecordingEffectViews effects;
    testing::FakePresence presence;
    testing::FakeHost host;
    testing::CountingClock clock;
    WindowController window(
        {"LUMA-K90", "LUMA-K90", 0x0009, folder.path() + "/settings.plist", true, kPreferencesTab},
        WindowParts{views, effects, controls, presence, host, clock});
    window.start();
    std::vector<RecordedCall> writes;
    for (const RecordedCall &call : library.calls)
      for (const std::string &setter : kPreferenceSetters)
        if (call.name == setter) writes.push_back(call);
    EXPECT_TRUE(views.was("setPopup 7 " + std::to_string(c.shownAndSent)));
    // Exactly one preference write, the curve, is expected when sent; none otherwise.
    EXPECT_EQ(writes.size(), c.sent ? 1u : 0u);
    // The size guard keeps writes[0] from being read when the count check above has failed.
    if (c.sent && writes.size() == 1) {
      EXPECT_EQ(writes[0].name, "VLT_SetCROSSFADERCUTLAGModeIndex");
      EXPECT_EQ(writes[0].args, (Args{VLT_PRODUCT_ID, c.shownAndSent}));
    }
    EXPECT_EQ(controls.selected[PreferencePair::kTimeMode], 1);
    EXPECT_TRUE(controls.shown);  // opened on the Pref tab
    // Clears the callbacks and removes the library before the next case builds its own window and
    // library.
    unregisterChangeCallbacks();
    testing::installNoLibrary();
  }
}

}  // namespace
}  // namespace luma::setup
