// The FX page against the recording stand-in library: what it writes into
// the live bank and sends to the controller, what its controls are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Setup/pages/effect_page.h"
#include "Setup/pages/save_bank_order.h"
#include "tests/Setup/window/effect_views_fake.h"
#include "tests/Setup/window/recording_library.h"
#include "tests/Setup/window/window_fakes.h"
#include "tests/support/captured_log.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"

namespace luma::setup {
namespace {

using testing::RecordedCall;
using Args = std::vector<uint64_t>;

// Every expected write carries kPid and then kHandle as its first two arguments.
constexpr uint64_t kHandle = 0x1000;  // the first controller's table entry
constexpr uint64_t kPid = VLT_PRODUCT_ID;

// Library exports behind the page's writes.
constexpr const char *kSetItem = "VLT_SetFXBANKBFXModeIndex";
// Writes a whole slot in one call; after the bank and slot come type, beat code, parameter, depth
// and the send flag, as the save test expects.
constexpr const char *kSetSlot = "VLT_SetFXBANKBFXModeIndexAll";
constexpr const char *kSetFilter = "VLT_SetFXBANKFILTERModeIndex";
constexpr const char *kSetQ5 = "VLT_SetFxBankBFXQ5Mode";
constexpr const char *kSetSmoothing = "VLT_SetFXBANKBFXTAILIndex";
// Only calls to these exports count as writes in writesFrom.
constexpr const char *kWrites[] = {kSetItem, kSetSlot, kSetFilter, kSetQ5, kSetSmoothing};

class EffectPageTest : public ::testing::Test {
 protected:
  // Startup values are read with vendor commands disabled and then enabled, and fxbankHide(false)
  // shows the FX page, so each test starts from a read, shown page.
  EffectPageTest() : library_(testing::installRecordingLibrary()) {
    presence_.plug(1);
    page_.disableVendorCommand();
    page_.readStartupValues(true);
    page_.enableVendorCommand();
    page_.fxbankHide(false);
  }
  // Leaves no library installed once the test ends.
  ~EffectPageTest() override { testing::installNoLibrary(); }

  // Writes recorded from call index `from` on.
  std::vector<RecordedCall> writesFrom(size_t from) const {
    // Keeps call order, so writes[0] is the first write at or after from.
    std::vector<RecordedCall> writes;
    for (size_t i = from; i < library_.calls.size(); ++i)
      for (const char *name : kWrites)
        if (library_.calls[i].name == name) writes.push_back(library_.calls[i]);
    return writes;
  }
  std::vector<Args> argsOf(const std::string &name, size_t from = 0) const {
    std::vector<Args> result;
    for (size_t i = from; i < library_.calls.size(); ++i)
      if (library_.calls[i].name == name) result.push_back(library_.calls[i].args);
    return result;
  }
  // A user's choice in an effect list: the hub, then the defaults.
  void chooseInList(int channel, int entry) {
    // The fourth argument false marks the choice as the user's rather than a bank's.
    page_.setOutput(channel, entry, true, false);
    page_.setSliderPosition(channel, entry);
  }

  // The installed library, which records every call with its arguments and answers reads from
  // outputs and outputFrom.
  testing::RecordingLibrary &library_;
  testing::RecordingViews views_;
  testing::RecordingEffectViews effectViews_;
  testing::FakePresence presence_;
  testing::CountingClock clock_;
  // Declared last, so the views, presence and clock it takes are built first.
  EffectPage page_{views_, effectViews_, presence_, clock_};
};

// ---- Writing one item ----

struct SliderCase {
  const char *name;
  int channel;
  int item;
  int position;
  // Write arguments after kHandle: bank 2 (the live bank), slot index, item, value, send flag 1.
  // The filter write has no slot: bank, type, parameter, send flag.
  Args write;  // the one request the three moves give
};

class SameValueTest : public EffectPageTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SameValueTest, MovingASliderToTheSameValueWritesOnce) {
  chooseInList(9, 0);  // slot 1: ECHO
  const size_t from = library_.calls.size();
  // Three identical moves to the same position must add up to one write.
  for (int move = 0; move < 3; ++move)
    page_.sliderMoved(GetParam().channel, GetParam().item, GetParam().position);
  const auto writes = writesFrom(from);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].args, GetParam().write);
}

// Channel 9 is slot index 0, hence the 0 after the bank; Beat, Parameter and Level appear as items
// 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Sliders, SameValueTest,
    ::testing::Values(
        // Beat position 5 of ECHO is 1/3, controller code 17.
        SliderCase{"Beat", 9, kBeatItem, 5, {kPid, kHandle, 2, 0, 1, 17, 1}},
        SliderCase{"Parameter", 9, kParameterItem, 6, {kPid, kHandle, 2, 0, 2, 6, 1}},
        SliderCase{"LevelDepth", 9, kLevelItem, 100, {kPid, kHandle, 2, 0, 3, 100, 1}},
        SliderCase{"Filter", 8, kParameterItem, 2, {kPid, kHandle, 2, 0, 2, 1}}),
    [](const auto &info) { return info.param.name; });

TEST_F(EffectPageTest, AValueTheBankAlreadyHoldsIsNotWritten) {
  chooseInList(10, 0);
  // Every read of the bank answers 7.
  library_.outputFrom["VLT_GetFXBANKBFXModeIndex"] = [](const Args &) { return 7u; };
  const size_t from = library_.calls.size();
  // Moving to the 7 the bank already holds writes nothing, yet the page's record for slot index 1
  // still takes 7.
  page_.sliderMoved(10, kParameterItem, 7);
  EXPECT_TRUE(writesFrom(from).empty());
  EXPECT_EQ(page_.item(1, kParameterItem).value, 7);
}

TEST_F(EffectPageTest, ChoosingTheSameTypeAgainWritesTheDefaultsAgain) {
  chooseInList(9, 0);  // ECHO: beat default position 8 = "1", code 10
  // The first choice of ECHO writes the beat default among its writes.
  const auto first = argsOf(kSetItem);
  EXPECT_NE(std::find(first.begin(), first.end(), Args{kPid, kHandle, 2, 0, 1, 10, 1}),
            first.end());
  const size_t from = library_.calls.size();
  // Choosing ECHO again writes the beat default once more with the same code 10, and the view goes
  // back to position 8.
  chooseInList(9, 0);
  const auto beats = argsOf(kSetItem, from);
  ASSERT_EQ(beats.size(), 1u);
  EXPECT_EQ(beats[0], (Args{kPid, kHandle, 2, 0, 1, 10, 1}));
  EXPECT_EQ(effectViews_.values.at({9, kBeatItem}), 8);
}

TEST_F(EffectPageTest, AListClosedWithoutAChoiceMovesNoSlider) {
  chooseInList(9, 3);
  const size_t from = library_.calls.size();
  const auto values = effectViews_.values;
  // Position -1 means the list closed without a choice: neither the library nor the views are
  // touched, for an effect channel or the filter channel 8.
  page_.setSliderPosition(9, -1);
  page_.setSliderPosition(8, -1);
  EXPECT_EQ(library_.calls.size(), from);
  EXPECT_EQ(effectViews_.values, values);
}

// ---- Choosing a type ----

TEST_F(EffectPageTest, SoftwareEffectsDisableBeatParameterAndSmoothingInEverySlot) {
  // Entry 22 is tried in every slot; the channel is kFirstEffectChannel plus the slot index.
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    const int channel = kFirstEffectChannel + slot;
    chooseInList(channel, 22);
    EXPECT_FALSE(effectViews_.enabled.at({channel, kBeatItem})) << slot;
    EXPECT_FALSE(effectViews_.enabled.at({channel, kParameterItem})) << slot;
    // The level slider is never told enabled or disabled, and keeps the 0..127 range.
    EXPECT_FALSE(effectViews_.enabled.count({channel, kLevelItem})) << slot;
    EXPECT_EQ(effectViews_.switches.at({EffectSwitch::kSmoothing, slot}).picture,
              "P32_radiobtn_dis");
    EXPECT_FALSE(effectViews_.switches.at({EffectSwitch::kSmoothing, slot}).enabled);
    EXPECT_EQ(effectViews_.ranges.at({channel, kLevelItem}), (SliderRange{0, 127, 8, false}));

    // The disabled controls do nothing.
    const size_t from = library_.calls.size();
    // Clicks and moves on the disabled controls write nothing.
    page_.switchClicked(EffectSwitch::kSmoothing, slot);
    page_.sliderMoved(channel, kParameterItem, 5);
    EXPECT_TRUE(writesFrom(from).empty()) << slot;

    // Choosing FLANGER afterwards enables them again with FLANGER's beat range.
    chooseInList(channel, 13);  // FLANGER: sliders and smoothing back
    EXPECT_TRUE(effectViews_.enabled.at({channel, kBeatItem}));
    EXPECT_TRUE(effectViews_.switches.at({EffectSwitch::kSmoothing, slot}).enabled);
    EXPECT_EQ(effectViews_.ranges.at({channel, kBeatItem}), (SliderRange{1, 11, 11, true}));
  }
}

struct ResetCase {
  bool shouldsend;
  bool reset;
};

class TypeChangeTest : public EffectPageTest, public ::testing::WithParamInterface<ResetCase> {};

// The user's choice, shouldsend false, turns Q5 and smoothing of slot index 2 off and sends both
// zeros; a choice coming from a bank leaves both switches as they were and sends nothing.
TEST_P(TypeChangeTest, AUsersChoiceTurnsQ5AndSmoothingOffAndSendsBoth) {
  chooseInList(11, 13);  // slot 3: FLANGER, smoothing applies
  page_.switchClicked(EffectSwitch::kQ5, 2);
  page_.switchClicked(EffectSwitch::kSmoothing, 2);
  // Q5 and smoothing args after kHandle: bank 2, slot index 2, value 1, send flag 1.
  EXPECT_EQ(argsOf(kSetQ5).back(), (Args{kPid, kHandle, 2, 2, 1, 1}));
  EXPECT_EQ(argsOf(kSetSmoothing).back(), (Args{kPid, kHandle, 2, 2, 1, 1}));

  const size_t from = library_.calls.size();
  page_.setOutput(11, 14, true, GetParam().shouldsend);  // PHASER
  if (GetParam().reset) {
    EXPECT_EQ(argsOf(kSetQ5, from), (std::vector<Args>{{kPid, kHandle, 2, 2, 0, 1}}));
    EXPECT_EQ(argsOf(kSetSmoothing, from), (std::vector<Args>{{kPid, kHandle, 2, 2, 0, 1}}));
    EXPECT_EQ(effectViews_.switches.at({EffectSwitch::kQ5, 2}).picture, "P32_radiobtn_off");
    EXPECT_EQ(page_.switchRecord(EffectSwitch::kSmoothing, 2).value, 0);
  } else {
    EXPECT_TRUE(argsOf(kSetQ5, from).empty());
    EXPECT_TRUE(argsOf(kSetSmoothing, from).empty());
    EXPECT_EQ(effectViews_.switches.at({EffectSwitch::kQ5, 2}).picture, "P32_radiobtn_on");
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, TypeChangeTest,
                         ::testing::Values(ResetCase{false, true}, ResetCase{true, false}),
                         [](const auto &info) {
                           // Names the cases by where the choice comes from, following shouldsend.
                           return info.param.shouldsend ? "FromABank" : "ByTheUser";
                         });

TEST_F(EffectPageTest, ASwitchClickedTwiceWritesBothValuesWithTheSendFlag) {
  chooseInList(12, 0);
  const size_t from = library_.calls.size();
  page_.switchClicked(EffectSwitch::kQ5, 3);
  page_.switchClicked(EffectSwitch::kQ5, 3);
  // Each click toggles Q5 of slot index 3 and sends the new value: 1, then 0.
  EXPECT_EQ(argsOf(kSetQ5, from),
            (std::vector<Args>{{kPid, kHandle, 2, 3, 1, 1}, {kPid, kHandle, 2, 3, 0, 1}}));
}

// ---- Banks ----

struct RecallCase {
  const char *name;
  uint32_t type, parameter;  // as the bank's filter reads
  // shownType and writtenParameter are what the page shows and writes; in the cases 255 in either
  // read value gives type 0 and parameter 8 instead.
  uint64_t shownType, writtenParameter;
};

class RecallTest : public EffectPageTest, public ::testing::WithParamInterface<RecallCase> {};

TEST_P(RecallTest, TheFilterOfTheRecalledBankGoesToTheLiveBank) {
  library_.outputs["VLT_GetFXBANKFILTERModeIndex"] = {GetParam().type, GetParam().parameter};
  const size_t from = library_.calls.size();
  page_.pressBankBtn(1);
  // In reads the bank is the second argument, so bank button 1 reads bank 1.
  EXPECT_EQ(argsOf("VLT_GetFXBANKFILTERModeIndex", from)[0][1], 1u);
  EXPECT_EQ(argsOf(kSetFilter, from), (std::vector<Args>{{kPid, kHandle, 2, GetParam().shownType,
                                                          GetParam().writtenParameter, 1}}));
  EXPECT_EQ(views_.last("setPopup 8"), "setPopup 8 " + std::to_string(GetParam().shownType));
  // Every item and both flags of every slot come from bank B (the later
  // reads of the live bank are the writers' checks).
  const auto reads = argsOf("VLT_GetFXBANKBFXModeIndex", from);
  // Six slots of four items give 24 reads from bank 1.
  EXPECT_EQ(std::count_if(reads.begin(), reads.end(), [](const Args &a) { return a[1] == 1; }), 24);
  for (const char *flag : {"VLT_GetCurrentFxBankBFXQ5Mode", "VLT_GetFXBANKBFXTAILIndex"}) {
    // One Q5 and one smoothing read per slot, six each, starting with bank 1.
    EXPECT_EQ(argsOf(flag, from).size(), 6u);
    EXPECT_EQ(argsOf(flag, from)[0][1], 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Filters, RecallTest,
                         ::testing::Values(RecallCase{"Stored", 3, 5, 3, 5},
                                           RecallCase{"TypeUnset", 255, 3, 0, 8},
                                           RecallCase{"ParameterUnset", 2, 255, 0, 8}),
                         [](const auto &info) { return info.param.name; });

TEST_F(EffectPageTest, RecallSendsTheBanksSlotsAndFlagsIntoTheLiveBank) {
  // Bank A: slot 2 holds DELAY (menu 8), beat 1/4 (code 7), parameter 3,
  // depth 90, Q5 on.
  library_.outputFrom["VLT_GetFXBANKBFXModeIndex"] = [](const Args &a) -> uint32_t {
    // Reads carry bank, slot and item in arguments 1, 2 and 3; only bank 0, slot index 1 holds
    // values, indexed by item: type, beat code, parameter, depth.
    if (a[1] != 0 || a[2] != 1) return 0;
    const uint32_t values[] = {8, 7, 3, 90};
    return values[a[3]];
  };
  library_.outputFrom["VLT_GetCurrentFxBankBFXQ5Mode"] = [](const Args &a) -> uint32_t {
    return a[1] == 0 && a[2] == 1 ? 1 : 0;
  };
  const size_t from = library_.calls.size();
  // Bank button 0 recalls bank A into the live bank.
  page_.pressBankBtn(0);
  std::vector<Args> slot2;
  // In writes the fourth argument is the slot index.
  for (const Args &write : argsOf(kSetItem, from))
    if (write[3] == 1) slot2.push_back(write);
  // Live bank, sent: the type, the beat position's code, parameter, depth.
  EXPECT_EQ(slot2, (std::vector<Args>{{kPid, kHandle, 2, 1, 0, 8, 1},
                                      {kPid, kHandle, 2, 1, 1, 7, 1},
                                      {kPid, kHandle, 2, 1, 2, 3, 1},
                                      {kPid, kHandle, 2, 1, 3, 90, 1}}));
  // Beat code 7 of DELAY shows as position 4 on channel 10, slot index 1.
  EXPECT_EQ(effectViews_.values.at({10, kBeatItem}), 4);  // 1/4 of DELAY
  // Only slot index 1 has Q5 on in bank A, so a single Q5 write reaches the live bank.
  EXPECT_EQ(argsOf(kSetQ5, from), (std::vector<Args>{{kPid, kHandle, 2, 1, 1, 1}}));
  EXPECT_EQ(effectViews_.switches.at({EffectSwitch::kQ5, 1}).picture, "P32_radiobtn_on");
}

class SaveTest : public EffectPageTest {
 protected:
  // Removes any earlier System folder, then writes a SystemVersion.plist with the given
  // ProductVersion under the package root, or none for nullopt, so each case sees only its own
  // version.
  void systemVersion(const std::optional<std::string> &version) {
    std::filesystem::remove_all(root_.path() + "/System");
    if (!version) return;
    const std::string folder = root_.path() + "/System/Library/CoreServices";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/SystemVersion.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>ProductVersion</key><string>"
        << *version << "</string></dict></plist>\n";
  }

  luma::test::TempFolder root_;
  // Points LUMA_K90_ROOT at the temporary folder for the test.
  luma::test::ScopedEnv packageRoot_{"LUMA_K90_ROOT", root_.path()};
};

struct OrderCase {
  std::optional<std::string> version;
  std::array<std::string, 3> buttons;
};

TEST_F(SaveTest, TheButtonOrderFollowsTheSystemVersion) {
  const std::array<std::string, 3> aFirst{"BANK A", "BANK B", "CANCEL"};
  const std::array<std::string, 3> bFirst{"BANK B", "BANK A", "CANCEL"};
  // Versions up to 10.15 put BANK B first; 10.16 and later, or no version file, put BANK A first.
  // 10.9 counts as below 10.15, so versions compare by number rather than as text.
  const OrderCase cases[] = {{std::nullopt, aFirst}, {"10.15", bFirst}, {"10.15.7", bFirst},
                             {"10.9", bFirst},       {"10.16", aFirst}, {"11.0.0", aFirst},
                             {"14.2.1", aFirst}};
  for (const OrderCase &c : cases) {
    systemVersion(c.version);
    luma::test::CapturedLog log;
    page_.pressBankBtn(kSaveBankButton);
    ASSERT_TRUE(effectViews_.question) << c.version.value_or("absent");
    EXPECT_EQ(*effectViews_.question, c.buttons) << c.version.value_or("absent");
    // The version read is logged once per question, as (null) when there is no file.
    EXPECT_EQ(log.count("version=" + c.version.value_or("(null)")), 1);
    // Cancelling closes the question, so the next case opens a new one.
    page_.saveQuestionAnswered(kCancelSaveButton);
    EXPECT_FALSE(effectViews_.question);
  }
  // Neither asking nor cancelling writes anything.
  EXPECT_TRUE(writesFrom(0).empty());
}

struct SaveCase {
  std::optional<std::string> version;
  int answer;
  uint64_t bank;
};

TEST_F(SaveTest, TheFirstButtonSavesIntoTheBankItNames) {
  // The bank written follows the bank the chosen button names, which swaps with the version: at
  // 10.15 the first button is bank B (1); with no version file it is bank A (0).
  const SaveCase cases[] = {{"10.15", kFirstSaveButton, 1},
                            {"10.15", kSecondSaveButton, 0},
                            {std::nullopt, kFirstSaveButton, 0},
                            {"11.0.0", kSecondSaveButton, 1}};
  // Gives slot index 0 a known type, beat code, depth 64 and Q5 on before the saves.
  chooseInList(9, 5);  // slot 1: SPIRAL, beat default position 8 = code 11
  page_.sliderMoved(9, kLevelItem, 64);
  page_.switchClicked(EffectSwitch::kQ5, 0);
  for (const SaveCase &c : cases) {
    systemVersion(c.version);
    page_.pressBankBtn(kSaveBankButton);
    const size_t from = library_.calls.size();
    page_.saveQuestionAnswered(c.answer);
    const auto writes = writesFrom(from);
    // One filter write, then three per slot for six slots: the whole slot, Q5 and smoothing.
    ASSERT_EQ(writes.size(), 1u + 6u * 3u);
    EXPECT_EQ(writes[0].name, kSetFilter);
    EXPECT_EQ(writes[0].args, (Args{kPid, kHandle, c.bank, 0, 0, 1}));
    EXPECT_EQ(writes[1].name, kSetSlot);
    // Slot index 0: type 5, beat code 11, parameter 0, depth 64, send flag 1.
    EXPECT_EQ(writes[1].args, (Args{kPid, kHandle, c.bank, 0, 5, 11, 0, 64, 1}));
    EXPECT_EQ(writes[2].args, (Args{kPid, kHandle, c.bank, 0, 1, 1}));  // Q5
    EXPECT_EQ(writes[3].args, (Args{kPid, kHandle, c.bank, 0, 0, 1}));  // smoothing
    // Every write goes to the chosen bank, none to the live bank 2.
    for (const RecordedCall &write : writes) EXPECT_EQ(write.args[2], c.bank);
  }
  // The live bank is edited again afterwards.
  const size_t from = library_.calls.size();
  // After a save the live bank 2 is written again.
  page_.sliderMoved(9, kLevelItem, 65);
  EXPECT_EQ(argsOf(kSetItem, from), (std::vector<Args>{{kPid, kHandle, 2, 0, 3, 65, 1}}));
}

// ---- Start-up and the controller's status ----

// A status record: filter WIDE FILTER parameter 6; slot k holds menu index
// 13 (FLANGER), beat code 8 (1/2), parameter k, depth 10 k; Q5 on in slot 5.
testing::RecordingLibrary &withStatus(testing::RecordingLibrary &library) {
  // Layout: byte 0 is the filter type, byte 1 its parameter, byte 2 + 4 × slot + item each slot's
  // four items, and byte 32 + slot each slot's Q5.
  auto &record = library.statusRecord;
  record = {};
  record[0] = 4;
  record[1] = 6;
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    record[2 + 4 * slot + 0] = 13;
    record[2 + 4 * slot + 1] = 8;
    record[2 + 4 * slot + 2] = static_cast<uint8_t>(slot);
    record[2 + 4 * slot + 3] = static_cast<uint8_t>(10 * slot);
  }
  // 32 + 4 is Q5 of slot index 4, the fifth slot.
  record[32 + 4] = 1;
  return library;
}

// The live bank holds what the status record says.
void storedAsTheStatus(testing::RecordingLibrary &library) {
  // Answers item reads from the record, argument 2 as slot and 3 as item; the lambda holds a
  // reference, so later changes to the record show through.
  library.outputFrom["VLT_GetFXBANKBFXModeIndex"] = [&library](const Args &a) -> uint32_t {
    return library.statusRecord[2 + 4 * a[2] + a[3]];
  };
  library.outputFrom["VLT_GetCurrentFxBankBFXQ5Mode"] = [&library](const Args &a) -> uint32_t {
    return library.statusRecord[32 + a[2]];
  };
  library.outputs["VLT_GetFXBANKFILTERModeIndex"] = {library.statusRecord[0],
                                                     library.statusRecord[1]};
}

TEST_F(EffectPageTest, StartUpShowsWhatItReadsAndWritesNothing) {
  for (const bool connected : {true, false}) {
    // The library for this pass, with its reads answered from the status record.
    testing::RecordingLibrary &library = testing::installRecordingLibrary();
    storedAsTheStatus(withStatus(library));
    presence_.plug(connected ? 1 : 0);
    EffectPage page{views_, effectViews_, presence_, clock_};
    page.disableVendorCommand();
    page.readStartupValues(connected);
    page.enableVendorCommand();
    EXPECT_TRUE(writesFrom(0).empty()) << connected;
    // The status record is read only when connected.
    EXPECT_EQ(library.named("VLT_GetFXBankBFXStatus").size(), connected ? 1u : 0u);
    EXPECT_EQ(views_.last("setPopup 8"), "setPopup 8 4");
    EXPECT_EQ(views_.last("setPopup 14"), "setPopup 14 13");
    EXPECT_EQ(effectViews_.values.at({8, kParameterItem}), 6);
    // Beat code 8 shows as position 4 for FLANGER on channel 13, slot index 4, and its depth is 10
    // × 4 = 40.
    EXPECT_EQ(effectViews_.values.at({13, kBeatItem}), 4);  // 1/2 of FLANGER
    EXPECT_EQ(effectViews_.values.at({13, kLevelItem}), 40);
    EXPECT_EQ(effectViews_.switches.at({EffectSwitch::kQ5, 4}).picture, "P32_radiobtn_on");
  }
}

TEST_F(EffectPageTest, ControllerChangesAreTakenOverAndStoredWithoutSendingBack) {
  storedAsTheStatus(withStatus(library_));
  page_.readStartupValues(true);
  // The check at tick 5 takes the record in, so the check at tick 10 finds it unchanged.
  page_.checkFxStatus(0, 5, reinterpret_cast<VLTDeviceInterfaceRef>(kHandle));

  // The same record again changes nothing.
  size_t from = library_.calls.size();
  page_.checkFxStatus(0, 10, reinterpret_cast<VLTDeviceInterfaceRef>(kHandle));
  EXPECT_EQ(library_.namesFrom(from), std::vector<std::string>{"VLT_GetFXBankBFXStatus"});

  // On the controller: slot 3 becomes DELAY (menu 8) at 1/4 (code 7), the
  // filter PITCH at 2, Q5 of slot 6 on; the stored bank still holds the
  // old values.
  library_.outputFrom.clear();
  library_.statusRecord[0] = 2;
  library_.statusRecord[1] = 2;
  // Type and beat code of slot index 2, channel 11.
  library_.statusRecord[2 + 4 * 2 + 0] = 8;
  library_.statusRecord[2 + 4 * 2 + 1] = 7;
  library_.statusRecord[32 + 5] = 1;
  from = library_.calls.size();
  page_.checkFxStatus(0, 15, reinterpret_cast<VLTDeviceInterfaceRef>(kHandle));

  const auto writes = writesFrom(from);
  ASSERT_FALSE(writes.empty());
  // Values taken over from the controller are written with send flag 0, so nothing goes back to
  // it.
  for (const RecordedCall &write : writes) EXPECT_EQ(write.args.back(), 0u) << write.name;
  EXPECT_EQ(argsOf(kSetQ5, from), (std::vector<Args>{{kPid, kHandle, 2, 5, 1, 0}}));
  EXPECT_EQ(argsOf(kSetFilter, from), (std::vector<Args>{{kPid, kHandle, 2, 2, 2, 0}}));
  EXPECT_EQ(views_.last("setPopup 11"), "setPopup 11 8");
  EXPECT_EQ(effectViews_.values.at({11, kBeatItem}), 4);  // 1/4 of DELAY
  EXPECT_EQ(effectViews_.switches.at({EffectSwitch::kQ5, 5}).picture, "P32_radiobtn_on");
  // The page's own record for slot index 2 holds the new type.
  EXPECT_EQ(page_.item(2, 0).value, 8);

  // Edits after it are sent again.
  from = library_.calls.size();
  page_.sliderMoved(11, kLevelItem, 33);
  // The user's move after the takeover is sent again, with send flag 1.
  EXPECT_EQ(argsOf(kSetItem, from), (std::vector<Args>{{kPid, kHandle, 2, 2, 3, 33, 1}}));
}

TEST_F(EffectPageTest, TheStatusIsReadEveryFifthTickAndAFailedReadChangesNothing) {
  const size_t start = library_.calls.size();
  library_.answer("VLT_GetFXBankBFXStatus", {VLT_RESULT_DEVICE_FAILED});
  withStatus(library_);
  // Ticks 1 to 4 make no library call at all.
  for (uint32_t toggle = 1; toggle < 5; ++toggle)
    page_.checkFxStatus(0, toggle, reinterpret_cast<VLTDeviceInterfaceRef>(kHandle));
  EXPECT_EQ(library_.calls.size(), start);
  // Tick 5 reads the status once and gets the failure.
  page_.checkFxStatus(0, 5, reinterpret_cast<VLTDeviceInterfaceRef>(kHandle));
  EXPECT_EQ(library_.namesFrom(start), std::vector<std::string>{"VLT_GetFXBankBFXStatus"});
  page_.checkFxStatus(0, 10, reinterpret_cast<VLTDeviceInterfaceRef>(kHandle));
  // After the tick-10 read the page holds the record's filter type 4.
  EXPECT_EQ(page_.filter().type, 4);
}

// ---- Labels and hover ----

TEST_F(EffectPageTest, LabelsFollowTheTypeAndShowOnlyOnTheFxTab) {
  chooseInList(9, 19);  // FADER SINE: octave beat, scale parameter
  page_.setParamLabel(19, 9);
  page_.setMaxMinLabel(19, 9);
  page_.setValueLabel(19, 9);
  const auto label = [&](int item, SliderLabel which) {
    return effectViews_.labels.at({9, item, which});
  };
  EXPECT_EQ(label(kBeatItem, SliderLabel::kName).text, "BeatEffectParamOctave");
  EXPECT_EQ(label(kBeatItem, SliderLabel::kMinimum).text, "-3");
  EXPECT_EQ(label(kBeatItem, SliderLabel::kValue).text, "0");
  EXPECT_EQ(label(kParameterItem, SliderLabel::kValue).text, "\nMAJOR");
  EXPECT_EQ(label(kLevelItem, SliderLabel::kMaximum).text, "Max");
  EXPECT_TRUE(label(kBeatItem, SliderLabel::kName).shown);
  // A label without text stays hidden.
  EXPECT_FALSE(label(kParameterItem, SliderLabel::kMinimum).shown);  // no text

  // Hiding the FX page hides the labels that were shown.
  page_.fxbankHide(true);
  EXPECT_FALSE(label(kBeatItem, SliderLabel::kName).shown);
  page_.fxbankHide(false);

  // Entry 22 shows only the level's value among the labels checked.
  chooseInList(9, 22);  // software effect: no names, no beat or parameter value
  page_.setParamLabel(22, 9);
  page_.setValueLabel(22, 9);
  EXPECT_FALSE(label(kBeatItem, SliderLabel::kName).shown);
  EXPECT_FALSE(label(kParameterItem, SliderLabel::kValue).shown);
  EXPECT_TRUE(label(kLevelItem, SliderLabel::kValue).shown);

  // Channel 8 takes the filter's labels for entry 2.
  page_.setParamLabel(2, 8);
  page_.setMaxMinLabel(2, 8);
  EXPECT_EQ(effectViews_.labels.at({8, kParameterItem, SliderLabel::kName}).text, "FXFilterParam3");
  EXPECT_FALSE(effectViews_.labels.at({8, kParameterItem, SliderLabel::kUnit}).shown);
  EXPECT_EQ(effectViews_.labels.at({8, kParameterItem, SliderLabel::kMaximum}).text, "9");
}

TEST_F(EffectPageTest, EffectFramesShowOnlyOnTheFxTab) {
  page_.setEffectArea(4);
  page_.hideEffectArea(4);
  page_.fxbankHide(true);
  page_.setEffectArea(2);
  // Frame calls made while the FX page is hidden are not passed on.
  EXPECT_EQ(effectViews_.told, (std::vector<std::string>{"frame 4 shown", "frame 4 hidden"}));
}

}  // namespace
}  // namespace luma::setup
