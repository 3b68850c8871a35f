// The installed agent and auto-setup tool against the emulated controller,
// with a temporary HOME and package root and a private session bus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "emulator/testbed/test_bed.h"
#include "platform/plist.h"
#include "tests/support/installed_package.h"
#include "tests/support/temp_folder.h"

namespace luma::agent {
namespace {

using namespace std::chrono_literals;
using emulator::LoggedRequest;
using luma::test::ChildProgram;
using luma::test::waitUntil;

constexpr uint8_t kVendorOut = 0x40;
constexpr uint8_t kSettingWrite = 3;
constexpr uint16_t kEffectStatusRead = 0xC005;
constexpr uint16_t kStartupToolRead = 0x8003;
constexpr const char *kApps = "/Applications/Veltran/LUMA-K90";

// The writes of one restore, by wIndex, in their order: routing of three
// channels, output level, then banks A, B and temporary (filter, 6 x 4
// slot items, 6 smoothing, 6 Q5 mode), then the nine deck settings.
std::vector<uint16_t> restoreOrder() {
  std::vector<uint16_t> order = {0xC002, 0xC002, 0xC002, 0xC003};
  for (int bank = 0; bank < 3; ++bank) {
    order.push_back(0xC20D);
    order.insert(order.end(), 24, 0xC20E);
    order.insert(order.end(), 6, 0xC210);
    order.insert(order.end(), 6, 0xC21F);
  }
  for (uint16_t deck : {0xC212, 0xC223, 0xC214, 0xC211, 0xC215, 0xC226, 0xC227, 0xC22D, 0xC22E}) {
    order.push_back(deck);
  }
  return order;
}

class InstalledAgentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared_ = new luma::test::TempFolder();
    root_ = luma::test::installPackageRoot(shared_->path() + "/root");
    bus_ = new luma::test::PrivateSessionBus(shared_->path());
  }
  static void TearDownTestSuite() {
    delete bus_;
    delete shared_;
  }

  void SetUp() override {
    ASSERT_FALSE(root_.empty()) << "package could not be installed";
    ASSERT_FALSE(bus_->address().empty()) << "no private session bus";
    if (!luma::test::canRunAsUser()) GTEST_SKIP() << "cannot run the programs as a non-root user";
    ASSERT_TRUE(bed_.valid()) << bed_.error();
  }

  std::string settingsFile() const {
    return home_.path() + "/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist";
  }
  platform::PlistDict settings() const { return platform::readPlistDictionary(settingsFile()); }
  void writeSettings(const platform::PlistDict &dict) {
    std::filesystem::create_directories(home_.path() + "/Library/Preferences");
    ASSERT_TRUE(platform::writePlistAtomically(settingsFile(), dict));
  }
  std::string agentExecutable() const {
    return root_ + kApps + "/LUMA-K90 AutoLauncher.app/Contents/MacOS/LUMA-K90 AutoLauncher";
  }
  // `errors`: a terminal for the agent's log lines, when not empty.
  std::unique_ptr<ChildProgram> startAgent(const std::string &errors = {}) {
    auto agent = std::make_unique<ChildProgram>(
        std::vector<std::string>{agentExecutable()},
        luma::test::environmentWith({"HOME=" + home_.path(), "LUMA_K90_ROOT=" + root_,
                                     "XDG_CONFIG_HOME=" + home_.path() + "/.config",
                                     "DBUS_SESSION_BUS_ADDRESS=" + bus_->address()}),
        ChildProgram::kAsOrdinaryUser, errors);
    EXPECT_TRUE(agent->started());
    return agent;
  }
  std::vector<LoggedRequest> writes() const {
    std::vector<LoggedRequest> found;
    for (const LoggedRequest &r : bed_.log().entries()) {
      if (r.bmRequestType == kVendorOut && r.bRequest == kSettingWrite) found.push_back(r);
    }
    return found;
  }
  size_t readsOf(uint16_t wIndex) const {
    size_t n = 0;
    for (const LoggedRequest &r : bed_.log().entries()) n += r.bRequest == 0 && r.wIndex == wIndex;
    return n;
  }
  // Per controller: its start-up reads and setting writes.
  std::string describe(const std::vector<int> &controllers) const {
    std::string text;
    for (int c : controllers) {
      size_t startupReads = 0;
      for (const LoggedRequest &r : bed_.log().entriesOf(c))
        startupReads += r.bRequest == 0 && r.wIndex == kStartupToolRead;
      text += "controller " + std::to_string(c) + ": " + std::to_string(startupReads) +
              " start-up reads, " + std::to_string(writeOrderOf(c).size()) + " writes; ";
    }
    return text;
  }
  // The setting writes one controller received, by wIndex.
  std::vector<uint16_t> writeOrderOf(int controller) const {
    std::vector<uint16_t> order;
    for (const LoggedRequest &r : bed_.log().entriesOf(controller))
      if (r.bmRequestType == kVendorOut && r.bRequest == kSettingWrite) order.push_back(r.wIndex);
    return order;
  }
  bool restoreDone() const { return writes().size() >= restoreOrder().size(); }

  // Contents/Info.plist and an executable script that creates $HOME/opened.
  static void installStandInSetupUtility(const std::string &contents) {
    std::filesystem::create_directories(contents + "/MacOS");
    std::ofstream(contents + "/Info.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleExecutable</key>"
           "<string>LUMA-K90 Setup</string></dict></plist>";
    const std::string executable = contents + "/MacOS/LUMA-K90 Setup";
    std::ofstream(executable) << "#!/bin/sh\ntouch \"$HOME/opened\"\n";
    std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
  }

  static luma::test::TempFolder *shared_;
  static std::string root_;
  static luma::test::PrivateSessionBus *bus_;
  luma::test::TempFolder home_;
  mutable emulator::TestBed bed_;
};

luma::test::TempFolder *InstalledAgentTest::shared_ = nullptr;
std::string InstalledAgentTest::root_;
luma::test::PrivateSessionBus *InstalledAgentTest::bus_ = nullptr;

TEST_F(InstalledAgentTest, PlugInRestoresEverySavedSettingInOrder) {
  platform::PlistDict saved;
  saved.setInteger("loginitem", 1);
  saved.setInteger("PADMode", 1);
  saved.setInteger("TimeDispMode", 0);
  saved.setInteger("BANKB_BFX3_Smoothing", 1);
  saved.setInteger("TEMP_BFX2_SliderL", 77);
  writeSettings(saved);
  auto agent = startAgent();
  std::this_thread::sleep_for(300ms);  // the first console-user check

  const auto plugged = std::chrono::steady_clock::now();
  const int controller = bed_.plug();
  ASSERT_GT(controller, 0);
  ASSERT_TRUE(waitUntil([&] { return restoreDone(); }, 15s)) << writes().size() << " writes";
  const auto restored = std::chrono::steady_clock::now();
  RecordProperty(
      "plug_in_to_last_setting_ms",
      std::to_string(
          std::chrono::duration_cast<std::chrono::milliseconds>(restored - plugged).count()));

  EXPECT_EQ(readsOf(kStartupToolRead), 1u);
  std::vector<uint16_t> order;
  std::vector<std::pair<uint16_t, uint16_t>> words;
  for (const LoggedRequest &r : writes()) {
    order.push_back(r.wIndex);
    words.emplace_back(r.wIndex, r.wValue);
  }
  EXPECT_EQ(order, restoreOrder());
  auto sent = [&](uint16_t index, uint16_t value) {
    return std::find(words.begin(), words.end(), std::make_pair(index, value)) != words.end();
  };
  EXPECT_TRUE(sent(0xC214, 0x0100));                                 // pad mode 1
  EXPECT_TRUE(sent(0xC226, 0x0000));                                 // time mode 0 (default 1)
  EXPECT_TRUE(sent(0xC210, (1 << 13) | (3 << 10) | 1));              // bank B slot 3 smoothing
  EXPECT_TRUE(sent(0xC20E, (4 << 13) | (2 << 10) | (3 << 8) | 77));  // temp slot 2 depth
  // The effect items of each bank come before the next bank's.
  int lastBank = 0;
  for (const LoggedRequest &r : writes()) {
    if (r.wIndex != 0xC20E) continue;
    EXPECT_GE(r.wValue >> 13, lastBank);
    lastBank = r.wValue >> 13;
  }
  EXPECT_FALSE(settings().getBool("launch").value_or(false));
}

// The writes of `restores` restores to a controller: the whole restore to
// the one the auto-setup tool finds first (controller 0), only routing,
// output level and deck settings to every other one.
std::vector<uint16_t> restoresOf(int restores, bool controllerZero) {
  std::vector<uint16_t> order;
  for (int i = 0; i < restores; ++i) {
    for (uint16_t index : restoreOrder()) {
      const bool effect = index == 0xC20D || index == 0xC20E || index == 0xC210 || index == 0xC21F;
      if (controllerZero || !effect) order.push_back(index);
    }
  }
  return order;
}

// Plug, unplug and plug again, three times, with two controllers at once in
// the second round: every arrival gets the start-up read and its complete
// restore; after every removal polling stops (a poll of a controller that
// is gone writes an error line to the agent's terminal: they end).
TEST_F(InstalledAgentTest, EveryReplugRestoresAndEveryRemovalStopsPolling) {
  platform::PlistDict saved;
  saved.setInteger("loginitem", 1);
  saved.setInteger("PADMode", 1);
  saved.setInteger("TEMP_BFX2_SliderL", 77);
  writeSettings(saved);
  luma::test::Terminal terminal;
  ASSERT_FALSE(terminal.path().empty());
  auto agent = startAgent(terminal.path());
  std::this_thread::sleep_for(300ms);  // the first console-user check
  const std::string pollError = "VLT_GetFXBankBFXStatus(): Error";

  size_t arrivals = 0;
  std::string timings;
  for (const int controllersAtOnce : {1, 2, 1}) {
    SCOPED_TRACE("round with " + std::to_string(controllersAtOnce) + " controller(s), after " +
                 std::to_string(arrivals) + " arrivals");
    const size_t effectReadsBefore = readsOf(kEffectStatusRead);
    const auto plugged = std::chrono::steady_clock::now();
    std::vector<int> controllers;
    for (int i = 0; i < controllersAtOnce; ++i) controllers.push_back(bed_.plug());
    for (int c : controllers) ASSERT_GT(c, 0);
    arrivals += controllers.size();
    // USB lists the bus's devices by descending port: controller 0 is the
    // one on the highest port.
    int first = controllers.front();
    for (int c : controllers)
      if (bed_.device(c)->port > bed_.device(first)->port) first = c;
    auto expected = [&](int c) { return restoresOf(controllersAtOnce, c == first); };
    const bool restored = waitUntil(
        [&] {
          for (int c : controllers)
            if (writeOrderOf(c).size() < expected(c).size()) return false;
          return true;
        },
        20s);
    timings += std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - plugged)
                                  .count()) +
               " ";
    ASSERT_TRUE(restored) << describe(controllers);
    EXPECT_TRUE(waitUntil([&] { return readsOf(kStartupToolRead) == arrivals; }, 10s))
        << describe(controllers);
    for (int c : controllers) {
      std::vector<uint16_t> got = writeOrderOf(c);
      std::vector<uint16_t> want = expected(c);
      // Two arrivals at once start two auto-setup tools, whose writes may
      // interleave: then only the writes as a whole are compared.
      if (controllersAtOnce > 1) {
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
      }
      EXPECT_EQ(got, want) << "controller " << c;
    }
    // Polling starts on the sixth tick after the auto-setup tool's launch.
    ASSERT_TRUE(waitUntil([&] { return readsOf(kEffectStatusRead) > effectReadsBefore; }, 15s));

    for (int c : controllers) ASSERT_TRUE(bed_.unplug(c));
    // Polling has stopped once no error line came for three seconds, three
    // times the polling period.
    size_t errors = terminal.count(pollError);
    auto lastError = std::chrono::steady_clock::now();
    const bool stopped = waitUntil(
        [&] {
          const auto now = std::chrono::steady_clock::now();
          if (const size_t count = terminal.count(pollError); count != errors) {
            errors = count;
            lastError = now;
          }
          return now - lastError >= 3s;
        },
        20s);
    EXPECT_TRUE(stopped) << terminal.text();
  }
  EXPECT_EQ(readsOf(kStartupToolRead), arrivals);
  RecordProperty("plug_in_to_last_setting_ms_per_round", timings);
  std::printf("plug-in to last restored setting, per round: %sms\n", timings.c_str());
}

// Unplugged while a status poll waits for the controller's answer: the poll
// ends, the agent says the controller is gone and goes on, and a re-plug is
// restored.
TEST_F(InstalledAgentTest, UnplugDuringAPollEndsItAndAReplugIsRestored) {
  platform::PlistDict saved;
  saved.setInteger("loginitem", 1);
  saved.setInteger("PADMode", 1);
  writeSettings(saved);
  luma::test::Terminal terminal;
  ASSERT_FALSE(terminal.path().empty());
  auto agent = startAgent(terminal.path());
  std::this_thread::sleep_for(300ms);  // the first console-user check
  const std::string gone = "The controller is gone: polling stops";

  const int first = bed_.plug();
  ASSERT_GT(first, 0);
  ASSERT_TRUE(waitUntil([&] { return restoreDone(); }, 15s));
  ASSERT_TRUE(waitUntil([&] { return readsOf(kEffectStatusRead) > 0; }, 10s));
  bed_.model(first)->setResponseDelay(3s);
  ASSERT_TRUE(waitUntil([&] { return !bed_.model(first)->waitingRequests().empty(); }, 10s));
  const auto unplugged = std::chrono::steady_clock::now();
  ASSERT_TRUE(bed_.unplug(first));
  ASSERT_TRUE(waitUntil([&] { return terminal.count(gone) == 1; }, 10s)) << terminal.text();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - unplugged)
                      .count();
  RecordProperty("unplug_to_gone_line_ms", std::to_string(ms));
  std::printf("agent: unplug to its line that the controller is gone %lld ms\n",
              static_cast<long long>(ms));

  const int second = bed_.plug();
  ASSERT_GT(second, 0);
  EXPECT_TRUE(waitUntil([&] { return writeOrderOf(second).size() >= restoreOrder().size(); }, 20s))
      << describe({second});
  EXPECT_EQ(agent->waitForExit(0ms), -1) << "the agent goes on";
}

TEST_F(InstalledAgentTest, ControllerAskingForTheUtilitySetsLaunchAndTheToolAnnouncesIt) {
  platform::PlistDict saved;
  saved.setInteger("loginitem", 1);
  writeSettings(saved);
  const std::string signals = home_.path() + "/signals.txt";
  ChildProgram monitor({"sh", "-c", "exec dbus-monitor --address \"$0\" type=signal > \"$1\"",
                        bus_->address(), signals},
                       luma::test::environmentWith({"LD_PRELOAD="}));
  // A stand-in setup utility that leaves a mark when it is opened.
  const std::string setupContents = root_ + kApps + "/LUMA-K90 Setup.app/Contents";
  installStandInSetupUtility(setupContents);
  // Present before the agent starts: found by the first console-user check.
  const int controller = bed_.plug();
  ASSERT_GT(controller, 0);
  bed_.model(controller)->setStartupAnswer(1);
  auto agent = startAgent();
  EXPECT_TRUE(waitUntil([&] { return settings().getBool("launch") == true; }, 10s));
  ASSERT_TRUE(waitUntil([&] { return restoreDone(); }, 15s));
  // Found once by the first console-user check, with no arrival event:
  // one question, one launch of the auto-setup tool.
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(readsOf(kStartupToolRead), 1u);
  EXPECT_EQ(writes().size(), restoreOrder().size());
  EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(home_.path() + "/opened"); }, 10s));
  EXPECT_TRUE(waitUntil(
      [&] {
        std::ifstream in(signals);
        std::stringstream text;
        text << in.rdbuf();
        return text.str().find("LUMA-K90 AutoSetup") != std::string::npos;
      },
      10s));
  // "launch" stays for the setup utility to clear.
  EXPECT_EQ(settings().getBool("launch"), true);
  std::filesystem::remove(setupContents + "/Info.plist");
  std::filesystem::remove_all(setupContents + "/MacOS");
}

TEST_F(InstalledAgentTest, AutoSetupToolLeavesTheControllerAloneForRoot) {
  if (getuid() != 0) GTEST_SKIP() << "needs to run as root";
  platform::PlistDict saved;
  saved.setBool("launch", true);
  writeSettings(saved);
  ASSERT_GT(bed_.plug(), 0);
  ChildProgram tool({root_ + kApps +
                     "/LUMA-K90 Setup.app/Contents/Resources/LUMA-K90 AutoSetup.app/"
                     "Contents/MacOS/LUMA-K90 AutoSetup"},
                    luma::test::environmentWith({"HOME=" + home_.path(), "LUMA_K90_ROOT=" + root_}),
                    ChildProgram::kAsRunningUser);
  EXPECT_EQ(tool.waitForExit(10s), 0);
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ(settings().keys(), std::vector<std::string>{"launch"});
}

TEST_F(InstalledAgentTest, EffectChangedOnTheControllerReachesTheSettingsFile) {
  platform::PlistDict saved;
  saved.setInteger("loginitem", 1);
  writeSettings(saved);
  auto agent = startAgent();
  std::this_thread::sleep_for(300ms);
  const int controller = bed_.plug();
  ASSERT_GT(controller, 0);
  ASSERT_TRUE(waitUntil([&] { return restoreDone(); }, 15s));
  // Polling starts on the sixth tick after the auto-setup tool's launch.
  ASSERT_TRUE(waitUntil([&] { return readsOf(kEffectStatusRead) > 0; }, 15s));
  const size_t writesBefore = writes().size();

  const auto changed = std::chrono::steady_clock::now();
  ASSERT_TRUE(bed_.model(controller)
                  ->setEffectItem(emulator::kTemporaryBank, 1, emulator::EffectItem::Beat, 42));
  EXPECT_TRUE(waitUntil([&] { return settings().getInteger("TEMP_BFX1_SliderH") == 42; }, 10s));
  RecordProperty("effect_change_to_file_ms",
                 std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - changed)
                                    .count()));
  EXPECT_EQ(writes().size(), writesBefore) << "nothing is sent back to the controller";
}

TEST_F(InstalledAgentTest, RunningSetupUtilityStopsThePolling) {
  platform::PlistDict saved;
  saved.setInteger("loginitem", 1);
  writeSettings(saved);
  const std::string macos = root_ + kApps + "/LUMA-K90 Setup.app/Contents/MacOS";
  std::filesystem::create_directories(macos);
  const std::string setupUtility = macos + "/LUMA-K90 Setup";
  std::filesystem::copy_file("/bin/sleep", setupUtility,
                             std::filesystem::copy_options::overwrite_existing);
  {
    ChildProgram running({setupUtility, "60"}, luma::test::environmentWith({}));
    auto agent = startAgent();
    std::this_thread::sleep_for(300ms);
    ASSERT_GT(bed_.plug(), 0);
    ASSERT_TRUE(waitUntil([&] { return restoreDone(); }, 15s));
    std::this_thread::sleep_for(7s);
    EXPECT_EQ(readsOf(kEffectStatusRead), 0u);
  }
  std::filesystem::remove(setupUtility);
}

TEST_F(InstalledAgentTest, SecondAgentOfTheSessionEndsQuietly) {
  platform::PlistDict saved;
  saved.setInteger("loginitem", 1);
  writeSettings(saved);
  auto first = startAgent();
  luma::test::Terminal terminal;
  ASSERT_FALSE(terminal.path().empty());
  // The first one owns the session bus name once it is past its start.
  std::this_thread::sleep_for(1s);
  auto second = startAgent(terminal.path());
  EXPECT_EQ(second->waitForExit(10s), 0);
  EXPECT_EQ(terminal.count("already running in this session"), 1u) << terminal.text();
  // Its lines carry the journal's name for the agent, without spaces.
  EXPECT_EQ(terminal.count(" luma-k90-autolauncher["), 1u) << terminal.text();
  EXPECT_EQ(first->waitForExit(0ms), -1) << "the first agent goes on";
}

TEST_F(InstalledAgentTest, FirstStartInstallsTheLoginItemAndExits) {
  auto agent = startAgent();
  EXPECT_EQ(agent->waitForExit(10s), 1);
  const platform::PlistDict written = settings();
  EXPECT_EQ(written.keys(), std::vector<std::string>{"loginitem"});
  EXPECT_EQ(written.getInteger("loginitem"), 1);
  std::ifstream entry(home_.path() +
                      "/.config/autostart/com.veltronic.LUMA-K90.AutoLauncher.desktop");
  std::stringstream text;
  text << entry.rdbuf();
  EXPECT_NE(text.str().find("\nExec=\"" + agentExecutable() + "\"\n"), std::string::npos)
      << text.str();
  EXPECT_TRUE(bed_.log().entries().empty());
}

}  // namespace
}  // namespace luma::agent
