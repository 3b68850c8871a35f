// The setting families against the settings file, with no controller
// connected: defaults, stored values, range checks, other programs' keys,
// broken files and the texts.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Framework/include/LUMA-K90Setup.h"
#include "tests/Framework/settings_test_env.h"
#include "tests/support/binary_plist.h"
#include "tests/support/captured_log.h"

namespace {

using luma::platform::PlistDict;
using luma::test::NoControllers;
using luma::test::TempHome;

// Every call below passes this product ID. The argument checks pass 19 and 21 in its place and
// expect 102, so another ID is refused before any file work.
constexpr uint32_t kPid = VLT_PRODUCT_ID;

// Every test gets its own TempHome, whose settingsPath(), settings() and writeSettings() read and
// write the file under test, and runs while a NoControllers object is alive. Setters therefore
// answer from the file alone, with no device present.
class SettingsFileTest : public ::testing::Test {
 protected:
  TempHome home;
  NoControllers none;
};

// ---- Getters on an empty or missing file ---------------------------------

struct DefaultCase {
  // Label printed beside a failed check, so the failing family can be told apart in the loop's
  // output.
  const char *name;
  // Calls one getter with the output pointer and returns its result code. Each lambda fixes the
  // getter's other arguments, such as bank, slot and item.
  std::function<uint32_t(uint32_t *)> get;
  uint32_t expected;
};

// With no file at all, each getter must still answer 100 and give that family's default rather
// than fail.
TEST_F(SettingsFileTest, GettersReportTheirDefaultsWithoutAFile) {
  const std::vector<DefaultCase> cases = {
      {"output level", [](uint32_t *v) { return VLT_GetCurrentBoostLevelIndex(kPid, v); }, 3},
      {"routing 2", [](uint32_t *v) { return VLT_GetCurrentUSBInputAudioIndex(kPid, 2, v); }, 0},
      {"control tone 2",
       [](uint32_t *v) { return VLT_GetCurrentControlToneSignalLevel(kPid, 1, v); }, 3},
      {"time mode", [](uint32_t *v) { return VLT_GetTimeModeIndex(kPid, v); }, 1},
      {"hot cue countdown", [](uint32_t *v) { return VLT_GetHotCueCntDwnIndex(kPid, v); }, 1},
      {"loop length", [](uint32_t *v) { return VLT_GetCurrent4BeatLoopButtonLengthIndex(kPid, v); },
       5},
      {"cut lag", [](uint32_t *v) { return VLT_GetCROSSFADERCUTLAGIndex(kPid, v); }, 7},
      {"crossfader curve", [](uint32_t *v) { return VLT_GetCurrentCROSSFADERModeIndex(kPid, v); },
       1},
      {"pad mode", [](uint32_t *v) { return VLT_GetPADModeIndex(kPid, v); }, 0},
      {"slot 3 beat", [](uint32_t *v) { return VLT_GetFXBANKBFXModeIndex(kPid, 0, 3, 1, v); }, 35},
      {"slot 1 type", [](uint32_t *v) { return VLT_GetFXBANKBFXModeIndex(kPid, 2, 1, 0, v); }, 10},
      {"slot 4 parameter", [](uint32_t *v) { return VLT_GetFXBANKBFXModeIndex(kPid, 1, 4, 2, v); },
       4},
      {"smoothing", [](uint32_t *v) { return VLT_GetFXBANKBFXTAILIndex(kPid, 1, 2, v); }, 0},
      {"Q5 mode", [](uint32_t *v) { return VLT_GetCurrentFxBankBFXQ5Mode(kPid, 2, 5, v); }, 0},
  };
  for (const auto &c : cases) {
    // The output starts at 0xDEAD, so a getter that answered 100 without writing its output would
    // fail the value check.
    uint32_t value = 0xDEAD;
    EXPECT_EQ(c.get(&value), 100u) << c.name;
    EXPECT_EQ(value, c.expected) << c.name;
  }
  // Both outputs start at 9, a value neither getter is expected to give, so the checks show that
  // each one was written.
  uint32_t type = 9, parameter = 9;
  EXPECT_EQ(VLT_GetFXBANKFILTERModeIndex(kPid, 1, &type, &parameter), 100u);
  EXPECT_EQ(type, 0u);
  EXPECT_EQ(parameter, 4u);
  uint32_t mode = 9, sync = 9;
  EXPECT_EQ(VLT_GetCurrentFaderStartModeIndex(kPid, &mode, &sync), 100u);
  EXPECT_EQ(mode, 0u);
  EXPECT_EQ(sync, 0u);
}

// ---- Stored values that the getters interpret ----------------------------

TEST_F(SettingsFileTest, StoredValuesAreReportedAsTheGettersDefine) {
  PlistDict stored;
  stored.setInteger("PADMode", 257);               // low 8 bits: 1
  stored.setInteger("MaxLevel", 257);              // audio: taken whole
  stored.setInteger("BANKB_Filter", 0x0307);       // type 3, parameter 7
  stored.setInteger("TEMP_BFX2_SliderM", 9);       // parameter > 8: default
  stored.setInteger("BANKA_BFX0_SliderL", 0x17F);  // low 8 bits 127: valid
  stored.setInteger("BANKA_BFX1_Type", 28);        // type > 27: default
  stored.setBool("HotcueCntDwn", false);           // booleans read as 0/1
  home.writeSettings(stored);

  // Bank index 0 reads the BANKA_ keys, 1 reads BANKB_ and 2 reads TEMP_. The slot setter test and
  // the setter cases below tie these same indexes to the same key prefixes.
  uint32_t v = 0;
  EXPECT_EQ(VLT_GetPADModeIndex(kPid, &v), 100u);
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(VLT_GetCurrentBoostLevelIndex(kPid, &v), 100u);
  EXPECT_EQ(v, 257u);
  uint32_t type = 0, parameter = 0;
  // Bank 1 reads BANKB_Filter. 0x0307 splits into its high byte 3, the type, and its low byte 7,
  // the parameter. The setter case with type 3 and parameter 4 stores 0x0304 the same way.
  EXPECT_EQ(VLT_GetFXBANKFILTERModeIndex(kPid, 1, &type, &parameter), 100u);
  EXPECT_EQ(type, 3u);
  EXPECT_EQ(parameter, 7u);
  // Item 2 of bank 2, slot 2 is TEMP_BFX2_SliderM. The stored 9 is out of range, so the getter
  // answers 100 with 8 rather than refusing.
  EXPECT_EQ(VLT_GetFXBANKBFXModeIndex(kPid, 2, 2, 2, &v), 100u);
  EXPECT_EQ(v, 8u);
  // Item 3 of bank 0, slot 0 is BANKA_BFX0_SliderL. 0x17F keeps only its low byte 0x7F, which is
  // 127.
  EXPECT_EQ(VLT_GetFXBANKBFXModeIndex(kPid, 0, 0, 3, &v), 100u);
  EXPECT_EQ(v, 127u);
  // Item 0 is the type. 28 is past the last type, so slot 1 reports 10, the same default the
  // defaults test expects for a slot 1 type.
  EXPECT_EQ(VLT_GetFXBANKBFXModeIndex(kPid, 0, 1, 0, &v), 100u);
  EXPECT_EQ(v, 10u);
  EXPECT_EQ(VLT_GetHotCueCntDwnIndex(kPid, &v), 100u);
  EXPECT_EQ(v, 0u);
}

// Unlike the slider items above, a flag or fader-start value out of range makes the getter answer
// 102.
TEST_F(SettingsFileTest, OutOfRangeFlagsAndFaderStartAreRefused) {
  struct Case {
    const char *key;
    int64_t value;
    std::function<uint32_t()> get;  // result of the getter
  };
  uint32_t a = 0, b = 0;
  // FaderStartMode 3 and FaderStartSync 2 are also the values the argument checks refuse from the
  // setter. 0x102 would still give 2 if only its low 8 bits were read, so it is out of range
  // either way.
  const std::vector<Case> cases = {
      {"BANKB_BFX4_Smoothing", 2, [&] { return VLT_GetFXBANKBFXTAILIndex(kPid, 1, 4, &a); }},
      {"TEMP_BFX0_Q5mode", 0x102, [&] { return VLT_GetCurrentFxBankBFXQ5Mode(kPid, 2, 0, &a); }},
      {"FaderStartMode", 3, [&] { return VLT_GetCurrentFaderStartModeIndex(kPid, &a, &b); }},
      {"FaderStartSync", 2, [&] { return VLT_GetCurrentFaderStartModeIndex(kPid, &a, &b); }},
  };
  for (const auto &c : cases) {
    PlistDict stored;
    stored.setInteger(c.key, c.value);
    // Every case also stores a valid FaderStartMode of 1, except the case that tests that key
    // itself. In the FaderStartSync case the sync alone is then out of range.
    stored.setInteger("FaderStartMode", c.key == std::string("FaderStartMode") ? c.value : 1);
    home.writeSettings(stored);
    a = b = 77;
    EXPECT_EQ(c.get(), 102u) << c.key;
    EXPECT_EQ(a, 0u) << c.key;  // the output keeps the value set before the read
  }
}

// ---- Setters store and answer without a controller -----------------------

TEST_F(SettingsFileTest, SettersStoreTheirKeysAndAnswerWithoutAController) {
  struct Case {
    std::function<uint32_t()> set;
    uint32_t result;
    const char *key;
    int64_t stored;
  };
  // Routing indexes 0 and 1 answer 101 but still store. SliderH through the one-item setter keeps
  // only the low byte: 0x1FF is stored as 0xFF. The filter packs type 3 and parameter 4 into
  // 0x0304. In every effect case a last argument of 1 gives 107 and 0 gives 100.
  const std::vector<Case> cases = {
      {[] { return VLT_SetUSBInputAudio(kPid, 0, 1); }, 101, "Output0", 1},
      {[] { return VLT_SetUSBInputAudio(kPid, 0, 2); }, 100, "Output0", 2},
      {[] { return VLT_SetUSBInputAudio(kPid, 2, 0); }, 101, "Output2", 0},
      {[] { return VLT_SetBoostLevelIndex(kPid, 1); }, 100, "MaxLevel", 1},
      {[] { return VLT_SetControlToneSignalLevel(kPid, 1, 6); }, 100, "ControlTonLevel2", 6},
      {[] { return VLT_SetCROSSFADERCUTLAGIndex(kPid, 255); }, 100, "CRFaderCutLag", 255},
      {[] { return VLT_Set4BeatLoopButtonLengthIndex(kPid, 7); }, 100, "LoopLength", 7},
      {[] { return VLT_SetCROSSFADERCUTLAGModeIndex(kPid, 3); }, 100, "CRFaderSmoothing", 3},
      {[] { return VLT_SetSlowSpeedStabilizerModeIndex(kPid, 1); }, 100, "SlowSpeedStabilizer", 1},
      // Effect setters: nothing to send is success, a failed send is 107;
      // both store.
      {[] { return VLT_SetFXBANKFILTERModeIndex(kPid, nullptr, 2, 3, 4, 0); }, 100,
       "TEMPORARY_Filter", 0x0304},
      {[] { return VLT_SetFXBANKFILTERModeIndex(kPid, nullptr, 0, 1, 8, 1); }, 107, "BANKA_Filter",
       0x0108},
      {[] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 1, 5, 0, 23, 1); }, 107,
       "BANKB_BFX5_Type", 23},
      {[] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 2, 0, 1, 0x1FF, 0); }, 100,
       "TEMP_BFX0_SliderH", 0xFF},
      {[] { return VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, 0, 5, 1, 1); }, 107,
       "BANKA_BFX5_Smoothing", 1},
      {[] { return VLT_SetFxBankBFXQ5Mode(kPid, nullptr, 1, 3, 1, 0); }, 100, "BANKB_BFX3_Q5mode",
       1},
      {[] { return VLT_SetFxBankBFXQ5Mode(kPid, nullptr, 1, 3, 0, 1); }, 107, "BANKB_BFX3_Q5mode",
       0},
  };
  // The file is read again after each setter, so the second Output0 case shows that the 2 replaced
  // the 1 stored just before.
  for (const auto &c : cases) {
    EXPECT_EQ(c.set(), c.result) << c.key;
    EXPECT_EQ(home.settings().getInteger(c.key), c.stored) << c.key;
  }
}

// The library creates the user's Library folders as the programs do: private
// to the user, like the file itself.
TEST_F(SettingsFileTest, TheFirstWriteCreatesPrivateFoldersAndFile) {
  // The home starts with no Library folder. The modes checked below therefore belong to folders
  // that the setter itself created.
  ASSERT_FALSE(std::filesystem::exists(home.home() + "/Library"));
  ASSERT_EQ(VLT_SetBoostLevelIndex(kPid, 1), 100u);
  // The mask 07777 keeps the permission bits together with the setuid, setgid and sticky bits. A
  // path that stat cannot read gives 0, which fails every expectation.
  const auto mode = [](const std::string &path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0u;
  };
  EXPECT_EQ(mode(home.home() + "/Library"), 0700u);
  EXPECT_EQ(mode(home.home() + "/Library/Preferences"), 0700u);
  EXPECT_EQ(mode(home.settingsPath()), 0600u);
}

TEST_F(SettingsFileTest, SlotSetterStoresAllFourItemsAndTheBeatAsGiven) {
  // Bank 2, slot 4 writes the four TEMP_BFX4_ keys. The beat 0x1234 is stored whole, even though
  // the beat getter later reports only 0x34.
  EXPECT_EQ(VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, 2, 4, 22, 0x1234, 8, 127, 0), 100u);
  const PlistDict s = home.settings();
  EXPECT_EQ(s.getInteger("TEMP_BFX4_Type"), 22);
  EXPECT_EQ(s.getInteger("TEMP_BFX4_SliderH"), 0x1234);
  EXPECT_EQ(s.getInteger("TEMP_BFX4_SliderM"), 8);
  EXPECT_EQ(s.getInteger("TEMP_BFX4_SliderL"), 127);
  // The getter reports the beat's low 8 bits.
  uint32_t beat = 0;
  EXPECT_EQ(VLT_GetFXBANKBFXModeIndex(kPid, 2, 4, 1, &beat), 100u);
  EXPECT_EQ(beat, 0x34u);
}

TEST_F(SettingsFileTest, RoutingDirectSetterWritesNothing) {
  // Code 0 answers 101 and code 2 answers 100. The check below shows that neither call created the
  // settings file.
  EXPECT_EQ(VLT_SetUSBInputAudioDirect(kPid, 1, 5, 0), 101u);
  EXPECT_EQ(VLT_SetUSBInputAudioDirect(kPid, 1, 5, 2), 100u);
  EXPECT_FALSE(access(home.settingsPath().c_str(), F_OK) == 0);
}

// ---- Argument checks: 102 with nothing written ---------------------------

TEST_F(SettingsFileTest, InvalidArgumentsAnswer102AndWriteNothing) {
  uint32_t v = 0;
  const char *text = nullptr;
  // The record is full size, so in the "status bank 3" case only the bank is wrong. The "status
  // null" case passes no record at all.
  uint8_t record[VLT_FX_STATUS_SIZE] = {};
  // The cases include slot 6, since slots run 0 to 5, and a parameter of 9, since parameters stop
  // at 8. They also include effect 25, depth 128 and cut lag 256, each one past its range. Getters
  // with a null output pointer, bad indexes or calls for the MIDI settings are refused as well.
  const std::vector<std::pair<const char *, std::function<uint32_t()>>> calls = {
      {"pid 19", [] { return VLT_SetPADModeIndex(19, 0); }},
      {"pid 21", [&] { return VLT_GetTimeModeIndex(21, &v); }},
      {"cut lag 256", [] { return VLT_SetCROSSFADERCUTLAGIndex(kPid, 256); }},
      {"loop length 8", [] { return VLT_Set4BeatLoopButtonLengthIndex(kPid, 8); }},
      {"fader mode 3", [] { return VLT_SetFaderStartModeIndex(kPid, 3, 0); }},
      {"fader sync 2", [] { return VLT_SetFaderStartModeIndex(kPid, 1, 2); }},
      {"routing channel 3", [] { return VLT_SetUSBInputAudio(kPid, 3, 0); }},
      {"routing index 8", [] { return VLT_SetUSBInputAudio(kPid, 0, 8); }},
      {"direct code 8", [] { return VLT_SetUSBInputAudioDirect(kPid, 0, 0, 8); }},
      {"boost 4", [] { return VLT_SetBoostLevelIndex(kPid, 4); }},
      {"tone channel 2", [] { return VLT_SetControlToneSignalLevel(kPid, 2, 0); }},
      {"tone level 7", [] { return VLT_SetControlToneSignalLevel(kPid, 0, 7); }},
      {"filter bank 3", [] { return VLT_SetFXBANKFILTERModeIndex(kPid, nullptr, 3, 0, 0, 0); }},
      {"filter type 5", [] { return VLT_SetFXBANKFILTERModeIndex(kPid, nullptr, 0, 5, 0, 0); }},
      {"filter parameter 9",
       [] { return VLT_SetFXBANKFILTERModeIndex(kPid, nullptr, 0, 0, 9, 0); }},
      {"effect 25", [] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 0, 0, 0, 25, 0); }},
      {"parameter 9", [] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 0, 0, 2, 9, 0); }},
      {"item 4", [] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 0, 0, 4, 0, 0); }},
      {"slot 6", [] { return VLT_SetFXBANKBFXModeIndex(kPid, nullptr, 0, 6, 1, 0, 0); }},
      {"all: depth 128",
       [] { return VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, 0, 0, 0, 0, 0, 128, 0); }},
      {"all: effect 25",
       [] { return VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, 0, 0, 25, 0, 0, 0, 0); }},
      {"smoothing 2", [] { return VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, 0, 0, 2, 0); }},
      {"smoothing slot 6", [] { return VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, 0, 6, 1, 1); }},
      {"smoothing slot 8", [] { return VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, 0, 8, 0, 1); }},
      {"smoothing slot 1000",
       [] { return VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, 0, 1000, 1, 0); }},
      {"smoothing getter slot 6", [&] { return VLT_GetFXBANKBFXTAILIndex(kPid, 0, 6, &v); }},
      {"Q5 2", [] { return VLT_SetFxBankBFXQ5Mode(kPid, nullptr, 0, 0, 2, 0); }},
      {"Q5 slot 6", [] { return VLT_SetFxBankBFXQ5Mode(kPid, nullptr, 0, 6, 1, 1); }},
      {"Q5 slot 8", [] { return VLT_SetFxBankBFXQ5Mode(kPid, nullptr, 0, 8, 0, 1); }},
      {"Q5 getter slot 6", [&] { return VLT_GetCurrentFxBankBFXQ5Mode(kPid, 0, 6, &v); }},
      {"status bank 3", [&] { return VLT_GetFXBankBFXStatus(kPid, nullptr, 3, record); }},
      {"status null", [] { return VLT_GetFXBankBFXStatus(kPid, nullptr, 0, nullptr); }},
      {"null output", [] { return VLT_GetPADModeIndex(kPid, nullptr); }},
      {"effect text 23", [&] { return VLT_GetFXBANKBEATEFFECTModeText(kPid, 0, 23, 0, &text); }},
      {"MIDI channel", [] { return VLT_SetCurrentMidiChannelIndex(kPid); }},
      {"MIDI channel count", [&] { return VLT_GetNumOfMidiChannelIndex(kPid, &v); }},
      {"MIDI key mode", [] { return VLT_SetMidiKeyModeIndex(kPid, 0); }},
      {"MIDI key mode text", [&] { return VLT_GetMidiKeyModeText(kPid, 0, 0, &text); }},
      {"MIDI callback",
       [] { return VLT_RegisterMidiChannelChangedCallback(kPid, nullptr, nullptr); }},
      {"register pid 19",
       [] { return VLT_RegisterBoostLevelChangedCallback(19, nullptr, nullptr); }},
  };
  for (const auto &[name, call] : calls) EXPECT_EQ(call(), 102u) << name;
  // Not one of the refused calls may have created the file, including the setters refused for the
  // product ID alone.
  EXPECT_NE(access(home.settingsPath().c_str(), F_OK), 0);
}

// ---- Other programs' keys and broken files -------------------------------

TEST_F(SettingsFileTest, OtherProgramsKeysSurviveEveryLibraryWrite) {
  // The keys have integer, negative, boolean and string values, so a rewrite must keep every plist
  // type it does not touch.
  PlistDict theirs;
  theirs.setInteger("posx", 120);
  theirs.setInteger("posy", -40);
  theirs.setInteger("currentTab", 2);
  theirs.setBool("launch", true);
  theirs.setInteger("loginitem", 1);
  theirs.setString("deviceVersion", "1.02");
  theirs.setInteger("doesSend", 0);
  home.writeSettings(theirs);

  const std::vector<std::function<uint32_t()>> setters = {
      [] { return VLT_SetUSBInputAudio(kPid, 1, 4); },
      [] { return VLT_SetBoostLevelIndex(kPid, 0); },
      [] { return VLT_SetControlToneSignalLevel(kPid, 0, 2); },
      [] { return VLT_SetFaderStartModeIndex(kPid, 2, 1); },
      [] { return VLT_SetPADModeIndex(kPid, 1); },
      [] { return VLT_SetFXBANKFILTERModeIndex(kPid, nullptr, 1, 2, 3, 1); },
      [] { return VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, 0, 1, 3, 4, 5, 6, 1); },
      [] { return VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, 2, 3, 1, 0); },
      [] { return VLT_SetFxBankBFXQ5Mode(kPid, nullptr, 2, 3, 1, 0); },
      [] { return VLT_SetCurrentUSBInputAudio(kPid, 1); },
      [] { return VLT_SetCurrentBoostLevelIndex(kPid); },
  };
  // The setters' results are ignored. Only what the file holds afterwards is checked.
  for (const auto &set : setters) set();

  const PlistDict after = home.settings();
  EXPECT_EQ(after.getInteger("posx"), 120);
  EXPECT_EQ(after.getInteger("posy"), -40);
  EXPECT_EQ(after.getInteger("currentTab"), 2);
  EXPECT_EQ(after.getBool("launch"), true);
  EXPECT_EQ(after.getInteger("loginitem"), 1);
  EXPECT_EQ(after.getString("deviceVersion"), "1.02");
  EXPECT_EQ(after.getInteger("doesSend"), 0);
  // Each of these keys comes from a setter above. Output1 comes from routing channel 1 to index 4,
  // FaderStartSync from sync 1, and BANKA_BFX1_SliderL from depth 6 on bank 0, slot 1.
  EXPECT_EQ(after.getInteger("Output1"), 4);
  EXPECT_EQ(after.getInteger("FaderStartSync"), 1);
  EXPECT_EQ(after.getInteger("BANKA_BFX1_SliderL"), 6);
}

// Lists the copies kept aside, meaning every name in the preferences folder that begins with the
// settings file's name followed by ".unreadable-".
std::vector<std::string> unreadableCopies(const TempHome &home) {
  std::vector<std::string> names;
  for (const auto &entry :
       std::filesystem::directory_iterator(home.home() + "/Library/Preferences")) {
    const std::string name = entry.path().filename().string();
    // rfind with a start position of 0 can only match at the beginning, so this is a starts-with
    // test.
    if (name.rfind("com.veltronic.LUMA-K90autosetup.plist.unreadable-", 0) == 0)
      names.push_back(name);
  }
  return names;
}

// Reads the whole file into a string. A missing file gives an empty string.
std::string fileText(const std::string &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file that reads as no dictionary gives the getters' defaults; the next
// setter keeps it beside itself (one log line names the copy) and replaces
// it by a file of its own key. An empty file is no loss and gets no copy.
TEST_F(SettingsFileTest, AnUnreadableFileIsKeptAsideBeforeASetterReplacesIt) {
  std::string damagedBinary = luma::test::binaryPlistDictionary({{"PADMode", 1}, {"posx", 9}});
  // Cutting the last 10 bytes damages the trailer, which the binary plist format keeps at the end
  // of the file. The remaining bytes then read as no dictionary.
  damagedBinary.resize(damagedBinary.size() - 10);
  const struct {
    const char *name;
    std::string content;
    bool kept;
  } cases[] = {
      {"array root",
       "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><integer>1</integer></array>"
       "</plist>",
       true},
      {"one unescaped &",
       "<plist version=\"1.0\"><dict><key>posx</key><integer>120</integer>"
       "<key>deviceSerial</key><string>A & B</string></dict></plist>",
       true},
      {"damaged binary", damagedBinary, true},
      {"empty", "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own home, so copies kept aside by earlier cases are not counted again.
    TempHome caseHome;
    luma::test::writeFile(caseHome.settingsPath(), c.content);
    uint32_t level = 0;
    // On an unreadable file the getter acts as if there were no file: it answers 100 with the
    // default level 3.
    EXPECT_EQ(VLT_GetCurrentBoostLevelIndex(kPid, &level), 100u);
    EXPECT_EQ(level, 3u);
    // The log is captured only from here on, so the one line expected is the setter's line, not
    // anything the getter logged.
    luma::test::CapturedLog log;
    EXPECT_EQ(VLT_SetTimeModeIndex(kPid, 0), 100u);
    const PlistDict after = caseHome.settings();
    // Nothing from the unreadable content survives. The new file holds only TimeDispMode, the key
    // that this setter stores.
    EXPECT_EQ(after.keys(), std::vector<std::string>{"TimeDispMode"});
    const std::vector<std::string> copies = unreadableCopies(caseHome);
    ASSERT_EQ(copies.size(), c.kept ? 1u : 0u);
    if (!c.kept) continue;
    EXPECT_EQ(fileText(caseHome.home() + "/Library/Preferences/" + copies[0]), c.content);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(copies[0]), std::string::npos) << log.lines[0];
    // This setter reads the valid file the previous setter wrote, so no second copy is kept.
    EXPECT_EQ(VLT_SetPADModeIndex(kPid, 1), 100u);
    EXPECT_EQ(unreadableCopies(caseHome).size(), 1u) << "the new file needs no copy";
  }
}

// A settings file kept as a link into another folder (as dotfile managers
// keep them) stays a link; the setter rewrites its target.
TEST_F(SettingsFileTest, ASettingsFileThatIsALinkStaysALink) {
  const std::string target = home.home() + "/dotfiles/autosetup.plist";
  std::filesystem::create_directories(home.home() + "/dotfiles");
  PlistDict theirs;
  theirs.setInteger("posx", 9);
  ASSERT_TRUE(luma::platform::writePlistAtomically(target, theirs));
  std::filesystem::create_directories(std::filesystem::path(home.settingsPath()).parent_path());
  // The link is relative. From Library/Preferences, "../../" climbs to the home folder, where the
  // dotfiles folder is.
  std::filesystem::create_symlink("../../dotfiles/autosetup.plist", home.settingsPath());
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 1), 100u);
  EXPECT_TRUE(std::filesystem::is_symlink(home.settingsPath()));
  // The target is read directly, to show that the rewrite went through the link and did not
  // replace it.
  const PlistDict stored = luma::platform::readPlistDictionary(target);
  EXPECT_EQ(stored.getInteger("PADMode"), 1);
  EXPECT_EQ(stored.getInteger("posx"), 9);
}

// A binary file that names a key twice: a setter's success means the
// getter reports the new value, from the first call on.
TEST_F(SettingsFileTest, ASetterWinsOverAKeyNamedTwice) {
  // PADMode is named twice, both times with 0. Whichever one a reader takes, it must report the 1
  // the setter stored.
  luma::test::writeFile(home.settingsPath(), luma::test::binaryPlistDictionary(
                                                 {{"PADMode", 0}, {"posx", 9}, {"PADMode", 0}}));
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 1), 100u);
  uint32_t mode = 0;
  ASSERT_EQ(VLT_GetPADModeIndex(kPid, &mode), 100u);
  EXPECT_EQ(mode, 1u);
  EXPECT_EQ(home.settings().getInteger("posx"), 9);
}

// Every call reads the file as it is now, whoever changed it since the
// last call: rewritten in place with a text of the same length, replaced
// by a binary file, broken or removed. A setter then stores into what the
// other program left.
TEST_F(SettingsFileTest, EachCallSeesWhatAnotherProgramLastWrote) {
  PlistDict withMode;
  withMode.setInteger("PADMode", 1);
  withMode.setInteger("posx", 9);
  struct Change {
    const char *name;
    std::function<void()> apply;
    uint32_t padMode;  // what the getter then reports
  };
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 0), 100u);
  // The setter's own XML output serves as a template, so the in-place edits below keep the format
  // that the library itself writes.
  const std::string padModeZero = fileText(home.settingsPath());
  std::string padModeOne = padModeZero;
  // "<integer>0</integer>" and its replacement are both 20 characters, so the file keeps its size
  // and only one byte differs.
  padModeOne.replace(padModeOne.find("<integer>0</integer>"), 20, "<integer>1</integer>");
  const std::vector<Change> changes = {
      {"same length, in place", [&] { luma::test::writeFile(home.settingsPath(), padModeOne); },
       1},
      {"back, in place", [&] { luma::test::writeFile(home.settingsPath(), padModeZero); }, 0},
      {"binary",
       [&] {
         luma::test::writeFile(home.settingsPath(),
                               luma::test::binaryPlistDictionary({{"PADMode", 1}, {"posx", 9}}));
       },
       1},
      {"broken", [&] { luma::test::writeFile(home.settingsPath(), "<plist><dict><key>"); }, 0},
      {"XML again", [&] { home.writeSettings(withMode); }, 1},
      {"removed", [&] { std::filesystem::remove(home.settingsPath()); }, 0},
  };
  for (const Change &change : changes) {
    SCOPED_TRACE(change.name);
    uint32_t mode = 7;
    // The first read caches nothing that hides the change applied next. Each change follows a
    // getter call that read the earlier state.
    ASSERT_EQ(VLT_GetPADModeIndex(kPid, &mode), 100u);  // the file as it was
    change.apply();
    ASSERT_EQ(VLT_GetPADModeIndex(kPid, &mode), 100u);
    EXPECT_EQ(mode, change.padMode);
  }
  // After the "removed" case, the file is restored with both keys. A setter of a different key
  // must then keep posx and PADMode.
  home.writeSettings(withMode);
  ASSERT_EQ(VLT_SetTimeModeIndex(kPid, 0), 100u);
  EXPECT_EQ(home.settings().getInteger("posx"), 9);
  EXPECT_EQ(home.settings().getInteger("PADMode"), 1);
}

// A valid file over the reader's size cap would read as empty: a setter
// refuses to replace it (107, nothing stored) and logs why.
TEST_F(SettingsFileTest, AFileOverTheSizeCapIsRefusedNotReplaced) {
  PlistDict big;
  // 17 MiB of padding puts the file over the size cap that the existing comment names. It is still
  // a valid dictionary that holds PADMode.
  big.setString("Padding", std::string(17 * 1024 * 1024, 'p'));
  big.setInteger("PADMode", 1);
  home.writeSettings(big);
  const auto sizeBefore = std::filesystem::file_size(home.settingsPath());
  luma::test::CapturedLog log;
  EXPECT_EQ(VLT_SetTimeModeIndex(kPid, 0), 107u);
  EXPECT_EQ(VLT_SetFXBANKBFXTAILIndex(kPid, nullptr, 0, 0, 1, 0), 107u);
  // An unchanged size shows that neither refused setter replaced the oversized file.
  EXPECT_EQ(std::filesystem::file_size(home.settingsPath()), sizeBefore);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines[0].find("too large"), std::string::npos) << log.lines[0];
}

// Counts the atomic replacements of the settings file (each one is a
// rename of a temporary file over it) and the temporary files created.
// Watching the "moved from" side too keeps inotify from merging
// consecutive identical "moved to" events.
struct FileEvents {
  // Count of renames onto the settings file's own name.
  int rewrites = 0;
  // Count of files created whose names start with a dot, the settings file's name and another dot.
  int temporaries = 0;
};

// Runs the action with an inotify watch on the preferences folder, then drains the queued events.
// The folder must already exist, or the watch cannot be added.
FileEvents fileEventsDuring(const TempHome &home, const std::function<void()> &action) {
  const std::string folder = home.home() + "/Library/Preferences";
  const std::string file = "com.veltronic.LUMA-K90autosetup.plist";
  // IN_NONBLOCK makes read fail once the queue is empty instead of blocking, which ends the loop
  // after the action's events.
  const int fd = inotify_init1(IN_NONBLOCK);
  const int watch = inotify_add_watch(fd, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE);
  action();
  FileEvents events;
  // The buffer is aligned for inotify_event, so the cast below reads properly aligned headers.
  alignas(inotify_event) char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) {
    for (char *p = buffer; p < buffer + n;) {
      auto *event = reinterpret_cast<inotify_event *>(p);
      const std::string name = event->len > 0 ? event->name : "";
      if ((event->mask & IN_MOVED_TO) != 0 && name == file) ++events.rewrites;
      if ((event->mask & IN_CREATE) != 0 && name.rfind("." + file + ".", 0) == 0)
        ++events.temporaries;
      // Each event is a fixed header followed by len bytes of name, so the next event starts after
      // both.
      p += sizeof(inotify_event) + event->len;
    }
  }
  inotify_rm_watch(fd, watch);
  close(fd);
  return events;
}

int rewritesDuring(const TempHome &home, const std::function<void()> &action) {
  return fileEventsDuring(home, action).rewrites;
}

TEST_F(SettingsFileTest, EachStoredKeyRewritesTheWholeFile) {
  // This first setter also creates the preferences folder that fileEventsDuring has to watch.
  ASSERT_EQ(VLT_SetPADModeIndex(kPid, 0), 100u);  // creates the folder
  // Two keys give two rewrites: FaderStartMode and FaderStartSync are each written by their own
  // rename. The four-key slot setter gives 4, a one-key setter 1 and a getter 0.
  EXPECT_EQ(rewritesDuring(home, [] { VLT_SetFaderStartModeIndex(kPid, 1, 1); }), 2);
  EXPECT_EQ(rewritesDuring(
                home, [] { VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, 1, 0, 1, 2, 3, 4, 0); }),
            4);
  EXPECT_EQ(rewritesDuring(home, [] { VLT_SetRpmButtonModeIndex(kPid, 1); }), 1);
  EXPECT_EQ(rewritesDuring(home,
                           [] {
                             uint32_t v;
                             VLT_GetRpmButtonModeIndex(kPid, &v);
                           }),
            0);
}

// Gives 0 when stat fails, so a missing file never matches a real inode.
ino_t inodeOf(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// A setter whose file would be byte for byte the one on disk (as a restore
// pass stores back what it read) leaves the file alone: no temporary file,
// no rename, the same inode. Anything that changes the bytes still
// rewrites: a new value, a binary file (it becomes XML), a flag stored as
// a boolean (it becomes the integer), the second key of a two-key setter.
TEST_F(SettingsFileTest, AFileThatWouldStayByteIdenticalIsLeftAlone) {
  // Returns a case's preparation step. It stores the same fader, slot and PADMode values for every
  // case, then overwrites the file with the given text if there is one.
  const auto seed = [this](const std::string &text) {
    return [this, text] {
      ASSERT_EQ(VLT_SetFaderStartModeIndex(kPid, 1, 0), 100u);
      ASSERT_EQ(VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, 1, 0, 1, 2, 3, 4, 0), 100u);
      ASSERT_EQ(VLT_SetPADModeIndex(kPid, 1), 100u);
      if (!text.empty()) luma::test::writeFile(home.settingsPath(), text);
    };
  };
  PlistDict flag;
  flag.setBool("PADMode", true);
  // The same key, stored as a boolean rather than an integer. Storing 1 must change the file's
  // bytes.
  const std::string flagXml = luma::platform::plistXmlText(flag);
  const struct {
    const char *name;
    std::function<void()> prepare;
    std::function<uint32_t()> set;
    int rewrites;
  } cases[] = {
      {"same value", seed(""), [] { return VLT_SetPADModeIndex(kPid, 1); }, 0},
      {"same slot, four keys", seed(""),
       [] { return VLT_SetFXBANKBFXModeIndexAll(kPid, nullptr, 1, 0, 1, 2, 3, 4, 0); }, 0},
      {"same mode, new sync", seed(""), [] { return VLT_SetFaderStartModeIndex(kPid, 1, 1); }, 1},
      {"new value", seed(""), [] { return VLT_SetPADModeIndex(kPid, 0); }, 1},
      {"binary file", seed(luma::test::binaryPlistDictionary({{"PADMode", 1}, {"posx", 9}})),
       [] { return VLT_SetPADModeIndex(kPid, 1); }, 1},
      {"boolean flag", seed(flagXml), [] { return VLT_SetPADModeIndex(kPid, 1); }, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a file, so the seed writes the file fresh.
    std::filesystem::remove(home.settingsPath());
    c.prepare();
    const std::string before = fileText(home.settingsPath());
    const ino_t inode = inodeOf(home.settingsPath());
    const FileEvents events = fileEventsDuring(home, [&] { EXPECT_EQ(c.set(), 100u); });
    EXPECT_EQ(events.rewrites, c.rewrites);
    // Each rewrite uses exactly one temporary file, and a skipped rewrite creates none.
    EXPECT_EQ(events.temporaries, c.rewrites);
    if (c.rewrites == 0) {
      // A skipped write keeps the same inode and the same bytes, so the file was neither replaced
      // nor edited in place.
      EXPECT_EQ(inodeOf(home.settingsPath()), inode);
      EXPECT_EQ(fileText(home.settingsPath()), before);
      continue;
    }
    // Every rewrite produces XML, even when the file before it was binary.
    EXPECT_EQ(fileText(home.settingsPath()).rfind("<?xml", 0), 0u);
    const PlistDict after = home.settings();
    const plist_t stored = plist_dict_get_item(after.raw(), "PADMode");
    ASSERT_NE(stored, nullptr);
    // The boolean-flag case ends with PADMode stored as an unsigned integer node, not a boolean.
    EXPECT_EQ(plist_get_node_type(stored), PLIST_UINT);
  }
}

// ---- Texts and counts ------------------------------------------------------

TEST_F(SettingsFileTest, ChoiceTextsAndCounts) {
  struct Case {
    std::function<uint32_t(const char **)> get;
    const char *expected;
  };
  // With 23 effects, the indexes run from 0 to 22. Index 22 has text here, and the argument checks
  // refuse index 23.
  const std::vector<Case> cases = {
      {[](const char **t) { return VLT_GetUSBInputAudioText(kPid, 0, 0, 99, t); },
       "CH1 Control Tone"},
      {[](const char **t) { return VLT_GetUSBInputAudioText(kPid, 1, 3, 0, t); }, "Post CH2 Fader"},
      {[](const char **t) { return VLT_GetUSBInputAudioText(kPid, 2, 7, 0, t); }, "Post CH2 Fader"},
      {[](const char **t) { return VLT_GetBoostLevelText(kPid, 3, 0, t); }, "-19 dB"},
      {[](const char **t) { return VLT_GetFXBANKFILTERModeText(kPid, 4, 0, t); }, "WIDE FILTER"},
      {[](const char **t) { return VLT_GetFXBANKBEATEFFECTModeText(kPid, 4, 22, 0, t); },
       "SW FX2-2"},
      {[](const char **t) { return VLT_GetFXBANKBEATEFFECTModeText(kPid, 0, 1, 0, t); },
       "TIME SWEEP ECHO"},
      {[](const char **t) { return VLT_GetFaderStartModeText(kPid, 2, 0, t); }, "HOT CUE"},
      {[](const char **t) { return VLT_GetCROSSFADERModeText(kPid, 0, 0, t); }, "SHARP"},
  };
  for (const auto &c : cases) {
    const char *text = nullptr;
    EXPECT_EQ(c.get(&text), 100u) << c.expected;
    EXPECT_STREQ(text, c.expected);
  }
  // Each pair is a count getter and the number of choices it must report.
  const std::vector<std::pair<std::function<uint32_t(uint32_t *)>, uint32_t>> counts = {
      {[](uint32_t *n) { return VLT_GetNumOfInputAudioIndex(kPid, 2, n); }, 8},
      {[](uint32_t *n) { return VLT_GetNumOfBoostLevelIndex(kPid, n); }, 4},
      {[](uint32_t *n) { return VLT_GetNumOfFXBANKFILTERModeIndex(kPid, n); }, 5},
      {[](uint32_t *n) { return VLT_GetNumOfFXBANKBEATEFFECTModeIndex(kPid, 5, n); }, 23},
      {[](uint32_t *n) { return VLT_GetNumOfFaderStartModeIndex(kPid, n); }, 3},
      {[](uint32_t *n) { return VLT_GetNumOfCROSSFADERModeIndex(kPid, n); }, 4},
  };
  for (const auto &[count, expected] : counts) {
    uint32_t n = 0;
    EXPECT_EQ(count(&n), 100u);
    EXPECT_EQ(n, expected);
  }
}

TEST_F(SettingsFileTest, ConfigPathIsTheSettingsFileInTheHomeFolder) {
  EXPECT_EQ(std::string(getConfigPath()), home.settingsPath());
  // The settings path, as getConfigPath returns it, is the home folder followed by this template
  // with "%@" filled in. That gives the same file name that unreadableCopies and fileEventsDuring
  // look for.
  EXPECT_STREQ(kConfigPathBase, "/Library/Preferences/com.veltronic.%@autosetup.plist");
}

}  // namespace

// ---- Warning texts ---------------------------------------------------------

namespace {

using luma::test::ScopedEnv;

// The user's language as the environment gives it.
struct Locale {
  // LC_ALL is always set empty. A non-empty LC_ALL would override LC_MESSAGES and LANG, and the
  // cases need both of those to count.
  ScopedEnv language, all, messages, lang;
  Locale(const char *language_, const char *messages_, const char *lang_)
      : language("LANGUAGE", language_),
        all("LC_ALL", ""),
        messages("LC_MESSAGES", messages_),
        lang("LANG", lang_) {}
};

// Asks for warning text number `number` for routing channel 0 and code 101. The text starts as
// "unset", so a call that never writes it shows up, and a null text becomes "(null)" so it can be
// compared.
std::string warning(uint32_t language, uint32_t number, uint32_t *result) {
  const char *text = "unset";
  *result = VLT_GetWarningTextForSetUSBAudioInput(kPid, 0, 101, language, &text, number);
  return text == nullptr ? "(null)" : text;
}

class WarningTextTest : public ::testing::Test {
 protected:
  TempHome home;
  // The package root lets a test place its own system files. The test for systems before 10.11
  // places a SystemVersion.plist there.
  luma::test::TempPackageRoot root;
};

TEST_F(WarningTextTest, NumberedLanguagesReadTheirOwnTable) {
  Locale locale("", "", "C");
  uint32_t result = 0;
  // Languages 0 to 3 each read their own table, whatever the environment says. The Locale here is
  // plain C only to show that it makes no difference.
  EXPECT_EQ(warning(0, 0, &result).rfind("The LUMA-K90 is not connected.", 0), 0u);
  EXPECT_EQ(result, 100u);
  EXPECT_NE(warning(0, 2, &result).find("USB B"), std::string::npos);
  EXPECT_EQ(warning(3, 1, &result).rfind("Das Steuersignal", 0), 0u);
  EXPECT_EQ(warning(2, 1, &result).rfind("Le signal", 0), 0u);
  EXPECT_NE(warning(1, 0, &result).find("LUMA-K90"), std::string::npos);
  // A language the bundle has no table for: no text, still 100.
  EXPECT_EQ(warning(4, 0, &result), "(null)");
  EXPECT_EQ(result, 100u);
}

TEST_F(WarningTextTest, LanguageNinetyNineFollowsTheEnvironment) {
  struct Case {
    const char *language, *messages, *lang, *startsWith;
  };
  // LANGUAGE is a list read in order. fr_CA falls back to fr, and xx is skipped for de_AT. With
  // LANGUAGE empty, LC_MESSAGES comes before LANG. A locale with no table gives the development
  // language's text.
  const Case cases[] = {
      {"fr_CA:de", "", "en_US.UTF-8", "Le signal"},  // fr_CA → fr → French
      {"xx:de_AT", "", "", "Das Steuersignal"},      // first language found
      {"", "de_DE.UTF-8", "fr_FR.UTF-8", "Das Steuersignal"},
      {"", "", "ja_JP.UTF-8", "コントロールトーン"},
      {"", "", "C", "The control tone"},            // development language
      {"", "", "ko_KR.UTF-8", "The control tone"},  // no Korean table
  };
  for (const auto &c : cases) {
    Locale locale(c.language, c.messages, c.lang);
    uint32_t result = 0;
    EXPECT_EQ(warning(99, 1, &result).rfind(c.startsWith, 0), 0u)
        << c.language << "|" << c.messages << "|" << c.lang;
    EXPECT_EQ(result, 100u);
  }
}

// Each call changes a single argument away from the working call used by the helper, so each 102
// is caused by that argument alone.
TEST_F(WarningTextTest, RefusedRequests) {
  const char *text = nullptr;
  // The helper's code is 101, and 100 is refused here. Only some codes have a warning text.
  EXPECT_EQ(VLT_GetWarningTextForSetUSBAudioInput(kPid, 0, 100, 0, &text, 0), 102u);
  EXPECT_EQ(VLT_GetWarningTextForSetUSBAudioInput(kPid, 0, 101, 12, &text, 0), 102u);
  // Number 3 is refused, while the numbered-language test reads numbers 0 to 2.
  EXPECT_EQ(VLT_GetWarningTextForSetUSBAudioInput(kPid, 0, 101, 0, &text, 3), 102u);
  EXPECT_EQ(VLT_GetWarningTextForSetUSBAudioInput(kPid, 3, 101, 0, &text, 0), 102u);
  EXPECT_EQ(VLT_GetWarningTextForSetUSBAudioInput(19, 0, 101, 0, &text, 0), 102u);
  EXPECT_EQ(VLT_GetWarningTextForSetUSBAudioInput(kPid, 0, 101, 0, nullptr, 0), 102u);
}

TEST_F(WarningTextTest, SystemsBefore1011ReadTheBundleUnderSystemLibrary) {
  PlistDict version;
  // A system version of 10.10.5 makes the library look for the bundle under System/Library inside
  // the package root, where this test places none.
  version.setString("ProductVersion", "10.10.5");
  std::filesystem::create_directories(root.root() + "/System/Library/CoreServices");
  luma::platform::writePlistAtomically(
      root.root() + "/System/Library/CoreServices/SystemVersion.plist", version);
  uint32_t result = 0;
  // Only /Library carries the bundle here.
  EXPECT_EQ(warning(0, 0, &result), "(null)");
  EXPECT_EQ(result, 100u);
}

}  // namespace
