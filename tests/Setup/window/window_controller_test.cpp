// The window controller against the recording stand-in library, with a
// controller table the test plugs controllers into and ticks it runs by
// hand (one tick = 0.2 s).
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "Setup/window/window_controller.h"
#include "common/program_settings.h"
#include "tests/Setup/window/effect_views_fake.h"
#include "tests/Setup/window/preference_views_fake.h"
#include "tests/Setup/window/recording_library.h"
#include "tests/Setup/window/window_fakes.h"
#include "tests/support/temp_folder.h"

namespace luma::setup {
namespace {

using testing::CountingClock;
using testing::FakeHost;
using testing::FakePresence;
using testing::RecordingLibrary;
using testing::RecordingViews;
using Names = std::vector<std::string>;

class WindowControllerTest : public ::testing::Test {
 protected:
  WindowControllerTest() : library_(testing::installRecordingLibrary()) {}
  ~WindowControllerTest() override {
    unregisterChangeCallbacks();
    testing::installNoLibrary();
  }

  std::string settingsPath() const { return folder_.path() + "/settings.plist"; }

  WindowController &startWith(int32_t controllers, bool libraryLoaded = true, int initTab = 0) {
    presence_.plug(controllers);
    WindowConfig config{"LUMA-K90", "LUMA-K90", 0x0009, settingsPath(), libraryLoaded, initTab};
    window_ = std::make_unique<WindowController>(
        config, WindowParts{views_, effectViews_, preferenceViews_, presence_, host_, clock_});
    window_->start();
    return *window_;
  }

  // Steady ticks after a connect tick, until the first effect status read.
  int ticksUntilStatusRead(WindowController &window) {
    for (int tick = 1; tick <= 40; ++tick) {
      const size_t before = library_.named("VLT_GetFXBankBFXStatus").size();
      window.tick();
      if (library_.named("VLT_GetFXBankBFXStatus").size() > before) return tick;
    }
    return -1;
  }

  luma::test::TempFolder folder_;
  RecordingLibrary &library_;
  RecordingViews views_;
  testing::RecordingEffectViews effectViews_;
  testing::RecordingPreferenceViews preferenceViews_;
  FakePresence presence_;
  FakeHost host_;
  CountingClock clock_;
  std::unique_ptr<WindowController> window_;
};

TEST_F(WindowControllerTest, StartUpReadsEverythingInOrderAndRegistersTheCallbacksLast) {
  WindowController &window = startWith(1);
  const Names expected = {
      "VLT_SetFrameworkDebugLevel", "VLT_GetCurrentUSBInputAudioIndex",
      "VLT_GetCurrentUSBInputAudioIndex", "VLT_GetCurrentUSBInputAudioIndex",
      "VLT_GetCurrentUSBInputAudioIndex", "VLT_GetCurrentUSBInputAudioIndex",
      "VLT_GetCurrentBoostLevelIndex", "VLT_GetCurrentMidiChannelIndex",
      "VLT_GetFXBANKFILTERModeIndex", "VLT_GetFXBankBFXStatus",
      // The effect, parameter and depth of each slot
      // checked against the live bank; equal, so
      // nothing is written.
      "VLT_GetFXBANKBFXModeIndex", "VLT_Get4BEATLOOPBUTTONTypeIndex",
      "VLT_GetCurrent4BeatLoopButtonLengthIndex", "VLT_GetPADModeIndex", "VLT_GetTimeModeIndex",
      "VLT_GetHotCueCntDwnIndex", "VLT_GetRpmButtonModeIndex",
      "VLT_GetSlowSpeedStabilizerModeIndex", "VLT_GetCROSSFADERCUTLAGIndex",
      "VLT_GetCurrentCROSSFADERModeIndex", "VLT_SetCROSSFADERCUTLAGModeIndex",
      "VLT_GetDeviceInfoDevice", "VLT_RegisterInputAudioChangedCallback",
      "VLT_RegisterBoostLevelChangedCallback", "VLT_RegisterMidiChannelChangedCallback",
      "VLT_RegisterMidiKeyModeChangedCallback"};
  Names withChecks = expected;
  const auto checks = std::find(withChecks.begin(), withChecks.end(), "VLT_GetFXBANKBFXModeIndex");
  withChecks.insert(checks, 6 * 3 - 1, "VLT_GetFXBANKBFXModeIndex");
  EXPECT_EQ(library_.names(), withChecks);
  EXPECT_EQ(library_.calls[0].args, (std::vector<uint64_t>{VLT_PRODUCT_ID, 0}));
  // The status read with the first controller's handle, then the wait,
  // then the waits after each slot's beat and parameter sliders moved.
  EXPECT_EQ(library_.named("VLT_GetFXBankBFXStatus")[0].args[1], 0x1000u);
  std::vector<std::chrono::milliseconds> waits{kAfterStatusRead};
  waits.insert(waits.end(), 6 * 2, kAfterSliderAction);
  EXPECT_EQ(clock_.sleeps, waits);
  // The device information of the first controller, without a handle.
  EXPECT_EQ(library_.named("VLT_GetDeviceInfoDevice")[0].args[1], 0u);
  EXPECT_EQ(presence_.hotplugProductId, 0x0009);
  EXPECT_TRUE(window.timerOn());
  EXPECT_TRUE(window.isVendorCommandEnabled());
}

TEST_F(WindowControllerTest, WithoutAControllerTheSavedEffectsAreReadWithoutAStatusWait) {
  startWith(0);
  EXPECT_TRUE(library_.named("VLT_GetFXBankBFXStatus").empty());
  // Four items of six slots read, then the writers' checks of three.
  EXPECT_EQ(library_.named("VLT_GetFXBANKBFXModeIndex").size(), 6u * 4u + 6u * 3u);
  // Only the waits after the sliders moved: none after a status read.
  EXPECT_EQ(clock_.sleeps.size(), 6u * 2u);
  EXPECT_TRUE(library_.named("VLT_GetDeviceInfoDevice").empty());
  EXPECT_TRUE(views_.was("setBackUsbPort 0"));
}

// Opening the window never rewrites a stored value: a curve the list does
// not know shows as curve 1 and stays stored, even across a connect.
TEST_F(WindowControllerTest, AStoredCrossfaderCurveAboveThreeShowsAsCurveOneAndStaysStored) {
  library_.outputs["VLT_GetCurrentCROSSFADERModeIndex"] = {7};
  WindowController &window = startWith(1);
  window.tick();
  EXPECT_TRUE(library_.named("VLT_SetCROSSFADERCUTLAGModeIndex").empty());
  EXPECT_TRUE(views_.was("setPopup 7 1"));
  // A known curve is sent at start-up as before.
  library_.outputs["VLT_GetCurrentCROSSFADERModeIndex"] = {2};
  startWith(0);
  ASSERT_EQ(library_.named("VLT_SetCROSSFADERCUTLAGModeIndex").size(), 1u);
  EXPECT_EQ(library_.named("VLT_SetCROSSFADERCUTLAGModeIndex")[0].args[1], 2u);
}

// The utility's settings go to a newly counted controller in this order.
Names connectSends() {
  Names sends = {"VLT_SetUSBInputAudio",
                 "VLT_SetUSBInputAudio",
                 "VLT_SetUSBInputAudio",
                 "VLT_SetBoostLevelIndex",
                 "VLT_Set4BEATLOOPBUTTONTypeIndex",
                 "VLT_Set4BeatLoopButtonLengthIndex",
                 "VLT_SetPADModeIndex",
                 "VLT_SetCROSSFADERCUTLAGIndex",
                 "VLT_SetCROSSFADERCUTLAGModeIndex",
                 "VLT_SetTimeModeIndex",
                 "VLT_SetHotCueCntDwnIndex"};
  for (int bank = 0; bank < 2; ++bank) {
    sends.push_back("VLT_SetFXBANKFILTERModeIndex");
    for (int slot = 0; slot < 6; ++slot) {
      sends.insert(sends.end(), 4, "VLT_SetFXBANKBFXModeIndex");
      sends.push_back("VLT_SetFxBankBFXQ5Mode");
      sends.push_back("VLT_SetFXBANKBFXTAILIndex");
    }
  }
  return sends;
}

Names sendsFrom(const RecordingLibrary &library, size_t from) {
  Names sends;
  for (const std::string &name : library.namesFrom(from))
    if (name.rfind("VLT_Set", 0) == 0) sends.push_back(name);
  return sends;
}

TEST_F(WindowControllerTest, FirstTickWithAControllerSendsTheSettingsInOrder) {
  library_.outputs["VLT_GetCurrentUSBInputAudioIndex"] = {3};
  library_.outputs["VLT_GetCurrentBoostLevelIndex"] = {2};
  WindowController &window = startWith(1);
  const size_t before = library_.calls.size();
  window.tick();
  EXPECT_EQ(library_.namesFrom(before)[0], "VLT_GetDeviceInfoDevice");
  EXPECT_EQ(sendsFrom(library_, before), connectSends());
  const auto routing = library_.named("VLT_SetUSBInputAudio");
  EXPECT_EQ(routing[0].args, (std::vector<uint64_t>{VLT_PRODUCT_ID, 0, 3}));
  EXPECT_EQ(routing[2].args[1], 2u);
  EXPECT_EQ(library_.named("VLT_SetBoostLevelIndex")[0].args[1], 2u);
  // Bank A first, then bank B, each with the first controller's handle.
  const auto filters = library_.named("VLT_SetFXBANKFILTERModeIndex");
  EXPECT_EQ(filters[0].args[1], 0x1000u);
  EXPECT_EQ(filters[0].args[2], 0u);
  EXPECT_EQ(filters[1].args[2], 1u);
  EXPECT_EQ(window.invalidCount(), kConnectHoldOffTicks);
}

// The state line: what is connected, after the connect tick.
TEST_F(WindowControllerTest, TheStateLineTellsHowManyControllersAndWhichOne) {
  struct Case {
    int32_t controllers;
    Link link;
    std::string serial;
    uint32_t firmware;
  } cases[] = {{0, Link::kNotConnected, "", 0},
               {1, Link::kConnected, "K90A00123", 0x0210},
               {2, Link::kSeveral, "K90A00123", 0x0210}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.controllers);
    library_.outputs["VLT_GetFirmwareVersionIndex"] = {0x0210};
    WindowController &window = startWith(c.controllers);
    window.tick();
    EXPECT_EQ(views_.link.link, c.link);
    EXPECT_EQ(views_.link.count, c.controllers);
    EXPECT_EQ(views_.link.serial, c.serial);
    EXPECT_EQ(views_.link.firmware, c.firmware);
    EXPECT_FALSE(views_.link.notSent);
  }
  // Unplugged: not connected, nothing of the last one kept.
  presence_.plug(0);
  window_->tick();
  EXPECT_EQ(views_.link.link, Link::kNotConnected);
  EXPECT_EQ(views_.link.serial, "");
}

// A controller whose requests fail: its status reads make the line say it
// does not answer; a change that fails names its setting; the line is only
// told again when something changed.
TEST_F(WindowControllerTest, FailingRequestsShowNotAnsweringAndNameTheChangeThatDidNotArrive) {
  WindowController &window = startWith(1, true, 3);
  window.tick();
  ASSERT_EQ(views_.link.link, Link::kConnected);
  library_.answer("VLT_GetFXBankBFXStatus", {VLT_RESULT_DEVICE_FAILED});
  ASSERT_GT(ticksUntilStatusRead(window), 0);
  EXPECT_EQ(views_.link.link, Link::kNotAnswering);

  library_.answer("VLT_SetPADModeIndex", {VLT_RESULT_DEVICE_FAILED});
  window.onCheckBox(PreferenceBox::kPadMode, true);
  ASSERT_TRUE(views_.link.notSent);
  EXPECT_EQ(*views_.link.notSent, (SettingLabel{"PadModeCheckBtn", false, 0}));
  // Stored anyway: the page keeps the value, the next connect sends it.
  EXPECT_EQ(window.preferences().padMode, 1u);
  // A broadcast setting answers 100 whatever happened: while the controller
  // does not answer, it is named all the same.
  window.onRadioButton(PreferencePair::kTimeMode, RadioButton::kSecond, true);
  EXPECT_EQ(*views_.link.notSent, (SettingLabel{"SelectTimeMode", false, 0}));

  // The controller answers again: the line says so, still naming the
  // change; a change that arrives clears it.
  const int shown = views_.linkShown;
  ASSERT_GT(ticksUntilStatusRead(window), 0);
  EXPECT_EQ(views_.link.link, Link::kConnected);
  EXPECT_TRUE(views_.link.notSent);
  for (int tick = 0; tick < 10; ++tick) window.tick();
  EXPECT_EQ(views_.linkShown, shown + 1) << "told again without a change";
  window.effectSwitchClicked(EffectSwitch::kQ5, 2);
  EXPECT_FALSE(views_.link.notSent);
}

// A change on a failing effect slot names the slot (a controller held by
// another program answers 106 to the call and to its retry); without a
// controller nothing is named: the change is stored and waits for one.
TEST_F(WindowControllerTest, AFailedEffectChangeNamesItsSlotAndNoControllerNamesNothing) {
  WindowController &window = startWith(1, true, 2);
  window.tick();
  library_.answer("VLT_SetFXBANKBFXModeIndex",
                  {VLT_RESULT_EXCLUSIVE_ACCESS, VLT_RESULT_EXCLUSIVE_ACCESS});
  window.effectSliderMoved(kFirstEffectChannel + 4, 3, 37);
  ASSERT_TRUE(views_.link.notSent);
  EXPECT_EQ(*views_.link.notSent, (SettingLabel{"FXBeatEffect", true, 5}));

  WindowController &alone = startWith(0, true, 2);
  library_.answer("VLT_SetFXBANKBFXModeIndex", {VLT_RESULT_DEVICE_FAILED});
  alone.effectSliderMoved(kFirstEffectChannel + 4, 3, 37);
  EXPECT_EQ(views_.link.link, Link::kNotConnected);
  EXPECT_FALSE(views_.link.notSent);
}

TEST_F(WindowControllerTest, NoControllerNoSendsAndNoConnectTick) {
  WindowController &window = startWith(0);
  const size_t before = library_.calls.size();
  window.tick();
  window.tick();
  EXPECT_TRUE(sendsFrom(library_, before).empty());
  EXPECT_TRUE(library_.named("VLT_GetDeviceInfoDevice").empty());
}

TEST_F(WindowControllerTest, EffectPollingWaitsFourSecondsAfterEveryCountChange) {
  WindowController &window = startWith(1);
  window.tick();  // connect handling
  EXPECT_EQ(ticksUntilStatusRead(window), 21);
  // Reads follow once a second.
  EXPECT_EQ(ticksUntilStatusRead(window), 5);

  presence_.plug(2);  // a second controller
  size_t before = library_.calls.size();
  window.tick();
  EXPECT_EQ(sendsFrom(library_, before), connectSends());
  const int waited = ticksUntilStatusRead(window);
  EXPECT_GE(waited, 20);
  EXPECT_LE(waited, 25);
  // Both controllers are read on that tick.
  const auto reads = library_.named("VLT_GetFXBankBFXStatus");
  EXPECT_EQ(reads[reads.size() - 2].args[1], 0x1000u);
  EXPECT_EQ(reads.back().args[1], 0x1100u);

  presence_.plug(0);
  before = library_.calls.size();
  window.tick();
  EXPECT_TRUE(sendsFrom(library_, before).empty());
  EXPECT_FALSE(window.ifConnected());
  EXPECT_EQ(window.state().usbPort, kNoUsbPort);
}

TEST_F(WindowControllerTest, DeviceInformationIsReadEveryTickOnTheRoutingTabsOnly) {
  WindowController &window = startWith(1);
  window.tick();
  size_t before = library_.named("VLT_GetDeviceInfoDevice").size();
  window.changeTab(kEffectTab);
  window.tick();
  EXPECT_EQ(library_.named("VLT_GetDeviceInfoDevice").size(), before);

  window.changeTab(kOutputTab);
  // Port 0, certified, switch 1 moved to 17.
  library_.outputs["VLT_GetDeviceInfoDevice"] = {0, 0xFFFFFFFF, 17, 3};
  views_.told.clear();
  window.tick();
  const auto reads = library_.named("VLT_GetDeviceInfoDevice");
  EXPECT_EQ(reads.size(), before + 1);
  EXPECT_EQ(reads.back().args[1], 0x1000u);
  EXPECT_EQ(window.getSw(0), 17);
  EXPECT_EQ(window.state().certifyLevel, -1);
  EXPECT_TRUE(views_.was("setBackCertify -1"));
  // The control-tone pop-up is one of the four that follow it.
  EXPECT_TRUE(views_.was("setPopupCertify 0 -1"));
  EXPECT_TRUE(views_.was("setPopupCertify 3 -1"));
  EXPECT_FALSE(views_.was("setPopupCertify 4 -1"));
  EXPECT_TRUE(views_.was("repaintBack"));
  EXPECT_EQ(views_.last("routes"), "routes 3 1");

  // A failed read drops the certify level to 0, the routes to "not_cert".
  library_.answer("VLT_GetDeviceInfoDevice", {VLT_RESULT_DEVICE_FAILED});
  window.tick();
  EXPECT_EQ(window.state().certifyLevel, 0);
  EXPECT_EQ(views_.last("routes"), "routes 7 3");
}

TEST_F(WindowControllerTest, ASwitchMovedToTheMatchingPositionClosesTheControlToneCaution) {
  WindowController &window = startWith(1);
  library_.outputs["VLT_GetDeviceInfoDevice"] = {0, 0xFFFFFFFF, 3, 3};
  window.tick();
  window.changeTab(kOutputTab);
  window.setOutput(0, 0, true);  // the control tone on channel 0, switch 1 at 3
  EXPECT_TRUE(views_.was("openCaution 0 1 101"));
  library_.outputs["VLT_GetDeviceInfoDevice"] = {0, 0xFFFFFFFF, 17, 3};
  window.tick();
  EXPECT_EQ(views_.last("closeCautionWindow"), "closeCautionWindow");
  EXPECT_EQ(views_.last("arrows"), "arrows 3 2 3 3 2 y26");
}

struct TabCase {
  int tab;
  Names shown;
};

class ChangeTabTest : public WindowControllerTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(ChangeTabTest, ShowsWhatTheTabCarries) {
  WindowController &window = startWith(0);
  views_.told.clear();
  window.changeTab(GetParam().tab);
  for (const std::string &line : GetParam().shown) EXPECT_TRUE(views_.was(line)) << line;
  EXPECT_EQ(views_.told.front(), "hideEffectFrames");
  EXPECT_EQ(views_.told.back(), "setBackTab " + std::to_string(GetParam().tab));
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, ChangeTabTest,
    ::testing::Values(
        TabCase{0,
                {"showPopup 0 hidden", "showPopup 5 hidden", "selectionFrame p32_frame_Input",
                 "centreLine p32_centerline", "routingPictures shown", "routes 0 2",
                 "arrows 0 0 0 0 0 y40", "preferences hidden", "effects hidden"}},
        TabCase{1,
                {"showPopup 0 shown", "showPopup 2 shown", "showPopup 3 hidden",
                 "showPopup 5 shown", "showPopup 6 hidden", "selectionFrame hidden",
                 "centreLine p32_centerline_out", "routes 6 3", "arrows 2 2 2 2 2 y26"}},
        TabCase{2,
                {"showPopup 0 hidden", "routingPictures hidden", "routes hidden", "arrows hidden",
                 "effects shown", "preferences hidden"}},
        TabCase{3, {"centreLine hidden", "preferences shown", "effects hidden"}},
        TabCase{6, {"routingPictures hidden", "setBackNoFirmVer", "effects hidden"}}),
    [](const auto &info) { return "Tab" + std::to_string(info.param.tab); });

TEST_F(WindowControllerTest, AboutReadsTheFirmwareOfAConnectedController) {
  library_.outputs["VLT_GetFirmwareVersionIndex"] = {0x0102};
  WindowController &window = startWith(1);
  window.about();
  EXPECT_TRUE(window.getBuildNumberState());
  EXPECT_TRUE(views_.was("selectTab 4"));
  EXPECT_TRUE(views_.was("setBackFirmVer 258"));
  EXPECT_EQ(window.versionNumber(), 0x0102u);
}

TEST_F(WindowControllerTest, OpeningOnAboutReadsTheFirmwareAtEachConnect) {
  library_.outputs["VLT_GetFirmwareVersionIndex"] = {0x0102};
  WindowController &window = startWith(0, true, kAboutTab);
  presence_.plug(1);
  window.tick();
  EXPECT_EQ(window.versionNumber(), 0x0102u);
  presence_.plug(0);
  views_.told.clear();
  window.tick();
  EXPECT_EQ(window.versionNumber(), 0u);
  EXPECT_TRUE(views_.was("setBackNoFirmVer"));
}

TEST_F(WindowControllerTest, WithoutTheLibraryTheWindowOpensOnAbout) {
  testing::installNoLibrary();
  WindowController &window = startWith(1, false, kOutputTab);
  EXPECT_FALSE(window.isZMXSetup());
  EXPECT_EQ(window.getTab(), kAboutTab);
  EXPECT_TRUE(views_.was("selectTab 4"));
  EXPECT_EQ(views_.last("setBackTab"), "setBackTab 4");
  // Ticks still run; nothing crashes without a single library function.
  window.tick();
  window.tick();
  EXPECT_TRUE(window.ifConnected());
}

TEST_F(WindowControllerTest, OnlyPosxStoredTakesThatXAndTheCentredY) {
  platform::PlistDict settings;
  settings.setInteger("posx", 40);
  ASSERT_TRUE(common::writeSettings(settingsPath(), settings));
  startWith(0);
  EXPECT_EQ(host_.origin.x, 40);
  EXPECT_EQ(host_.origin.y, host_.centred.y);
}

TEST_F(WindowControllerTest, QuitWritesTheThreeKeysKeepsTheOthersAndLetsGo) {
  platform::PlistDict settings;
  settings.setInteger("Output0", 3);
  settings.setInteger("currentTab", 6);
  ASSERT_TRUE(common::writeSettings(settingsPath(), settings));
  WindowController &window = startWith(0, true, 6);
  host_.origin = {12, 34};
  const size_t before = library_.calls.size();
  window.quit();
  const auto written = common::readSettingsDictionary(settingsPath());
  ASSERT_TRUE(written);
  EXPECT_EQ(written->getInteger("currentTab"), 6);
  EXPECT_EQ(written->getInteger("posx"), 12);
  EXPECT_EQ(written->getInteger("posy"), 34);
  EXPECT_EQ(written->getInteger("Output0"), 3);
  EXPECT_EQ(library_.namesFrom(before), (Names{"VLT_UnregisterInputAudioChangedCallback",
                                               "VLT_UnregisterBoostLevelChangedCallback"}));
  EXPECT_TRUE(presence_.released);
  EXPECT_TRUE(host_.terminated);
}

TEST_F(WindowControllerTest, TheAutoSetupNotificationRemovesLaunch) {
  startWith(0);
  ASSERT_EQ(host_.observed.count("LUMA-K90 AutoSetup"), 1u);
  platform::PlistDict settings;
  settings.setBool("launch", true);
  settings.setInteger("Output1", 2);
  ASSERT_TRUE(common::writeSettings(settingsPath(), settings));
  host_.observed["LUMA-K90 AutoSetup"]();
  const auto after = common::readSettingsDictionary(settingsPath());
  EXPECT_FALSE(after->has("launch"));
  EXPECT_EQ(after->getInteger("Output1"), 2);
}

TEST_F(WindowControllerTest, KeysGoToAnOpenListOnly) {
  WindowController &window = startWith(0);
  EXPECT_FALSE(window.keyDown2('a'));
  window.setPulldownMenu(3);
  EXPECT_TRUE(views_.was("openList 3 0 0"));
  views_.told.clear();
  EXPECT_TRUE(window.keyDown2('a'));
  EXPECT_TRUE(views_.told.empty());
  EXPECT_TRUE(window.keyDown2(juce::KeyPress::downKey));
  EXPECT_TRUE(window.keyDown2(juce::KeyPress::upKey));
  EXPECT_TRUE(window.keyDown2(juce::KeyPress::returnKey));
  EXPECT_EQ(views_.told, (Names{"moveInList 1", "moveInList -1", "moveInList 0", "closeList",
                                "mixerFrame hidden"}));
  EXPECT_FALSE(window.keyDown2(juce::KeyPress::escapeKey));
  window.setPulldownMenu(5);
  EXPECT_TRUE(window.keyDown2(juce::KeyPress::escapeKey));
  EXPECT_EQ(views_.last("closeList"), "closeList");
  EXPECT_FALSE(window.keyDown2(juce::KeyPress::downKey));
}

TEST_F(WindowControllerTest, TheLogoButtonClosesTheListAndOpensTheImageTool) {
  WindowController &window = startWith(0);
  window.setPulldownMenu(1);
  window.pressBankBtn(kLogoButton);
  EXPECT_EQ(host_.imageToolOpened, 1);
  EXPECT_EQ(views_.last("closeList"), "closeList");
  window.pressBankBtn(0);
  EXPECT_EQ(host_.imageToolOpened, 1);
}

TEST_F(WindowControllerTest, ARoutingChangeFromAnotherProgramIsShownNotSent) {
  WindowController &window = startWith(0);
  library_.calls.clear();
  InputAudioChangedCallback(1, 4, static_cast<OutputChangeListener *>(&window));
  EXPECT_TRUE(views_.was("setPopup 1 4"));
  EXPECT_TRUE(library_.calls.empty());
}

}  // namespace
}  // namespace luma::setup

namespace luma::setup {
namespace {

// The effect channels, the bank buttons and the FX page's control events
// reach the effect page; the list closes before a bank button acts.
TEST_F(WindowControllerTest, EffectChoicesAndBankButtonsReachTheEffectPage) {
  WindowController &window = startWith(1);
  window.changeTab(kEffectTab);
  window.setOutput(10, 13, true);  // slot 2: FLANGER from its list
  EXPECT_EQ(library_.named("VLT_SetFXBANKBFXModeIndex").back().args,
            (std::vector<uint64_t>{VLT_PRODUCT_ID, 0x1000, 2, 1, 0, 13, 1}));
  window.effectSliderMoved(10, kLevelItem, 70);
  EXPECT_EQ(library_.named("VLT_SetFXBANKBFXModeIndex").back().args,
            (std::vector<uint64_t>{VLT_PRODUCT_ID, 0x1000, 2, 1, 3, 70, 1}));
  window.effectSwitchClicked(EffectSwitch::kQ5, 1);
  EXPECT_EQ(library_.named("VLT_SetFxBankBFXQ5Mode").back().args,
            (std::vector<uint64_t>{VLT_PRODUCT_ID, 0x1000, 2, 1, 1, 1}));

  window.setPulldownMenu(12);
  window.pressBankBtn(2);
  EXPECT_EQ(views_.last("closeList"), "closeList");
  ASSERT_TRUE(effectViews_.question);
  window.saveQuestionAnswered(2);  // the third button cancels
  EXPECT_FALSE(effectViews_.question);
  EXPECT_TRUE(library_.named("VLT_SetFXBANKBFXModeIndexAll").empty());

  window.setEffectArea(3);
  EXPECT_TRUE(effectViews_.frames.at(3));
  window.changeTab(kPreferencesTab);
  window.setEffectArea(3);
  EXPECT_EQ(effectViews_.told.back(), "frame 3 shown");  // nothing new off the FX tab
}

}  // namespace
}  // namespace luma::setup
