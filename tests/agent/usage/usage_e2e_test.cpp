// The installed agent inside the emulator's test bed: a DJ application that
// starts while the controller is connected reaches the local report server
// within one collection period, and again after the controller is re-plugged.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "emulator/testbed/test_bed.h"
#include "platform/plist.h"
#include "tests/agent/usage/test_support.h"
#include "tests/support/installed_package.h"

namespace luma::agent::usage {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using luma::test::ChildProgram;
using luma::test::waitUntil;

constexpr const char *kAgent =
    "/Applications/Veltran/LUMA-K90/LUMA-K90 AutoLauncher.app/Contents/MacOS/"
    "LUMA-K90 AutoLauncher";

TEST(InstalledAgentUsage, ADjApplicationStartingWhileConnectedIsReported) {
  luma::test::TempFolder folder;
  const std::string root = luma::test::installPackageRoot(folder.path() + "/root");
  ASSERT_FALSE(root.empty()) << "package could not be installed";
  luma::test::PrivateSessionBus bus(folder.path());
  ASSERT_FALSE(bus.address().empty());
  if (!luma::test::canRunAsUser()) GTEST_SKIP() << "cannot run the programs as a non-root user";
  emulator::TestBed bed;
  ASSERT_TRUE(bed.valid()) << bed.error();
  testing::ReportServer server;
  ASSERT_TRUE(server.running());

  const std::string home = folder.path() + "/home";
  fs::create_directories(home + "/Library/Preferences");
  platform::PlistDict settings;
  settings.setInteger("loginitem", 1);
  ASSERT_TRUE(platform::writePlistAtomically(
      home + "/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist", settings));
  // An application of the table: a copy of sleep inside its bundle.
  const std::string dj = home + "/Serato DJ Pro.app/Contents/MacOS/Serato DJ Pro";
  fs::create_directories(fs::path(dj).parent_path());
  fs::copy_file("/bin/sleep", dj);

  const auto environment = luma::test::environmentWith(
      {"HOME=" + home, "LUMA_K90_ROOT=" + root, "XDG_CONFIG_HOME=" + home + "/.config",
       "DBUS_SESSION_BUS_ADDRESS=" + bus.address(), "LUMA_K90_USAGE_HOST=" + server.host(),
       "LUMA_K90_USAGE_CA_FILE=" + testing::TestCertificates::get().caFile});
  ChildProgram agent({root + kAgent}, environment);
  ASSERT_TRUE(agent.started());
  std::this_thread::sleep_for(300ms);  // the first console-user check
  emulator::PlugConfig controller;
  controller.usb.release = 0x0123;
  const int plugged = bed.plug(controller);
  ASSERT_GT(plugged, 0);

  ChildProgram application({dj, "60"}, environment);
  ASSERT_TRUE(application.started());
  // Collections run every 10 ticks of one second; one tick of slack.
  ASSERT_TRUE(waitUntil([&] { return !server.reportRequests().empty(); }, 13s))
      << server.requests().size() << " requests";
  const auto reports = server.reportRequests();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].path.find("&p01=LUMA-K90/1.23&p02=SDJP&p03="), std::string::npos)
      << reports[0].path;
  EXPECT_EQ(reports[0].userAgent.rfind("LUMA-K90 AutoLauncher/", 0), 0u) << reports[0].userAgent;

  // The application keeps running across an unplug and a re-plug: the new
  // connection reports it again, once.
  ASSERT_TRUE(bed.unplug(plugged));
  std::this_thread::sleep_for(3s);
  ASSERT_GT(bed.plug(controller), 0);
  ASSERT_TRUE(waitUntil([&] { return server.reportRequests().size() >= 2; }, 23s))
      << server.reportRequests().size() << " reports";
  std::this_thread::sleep_for(11s);  // one more collection period
  const auto again = server.reportRequests();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_NE(again[1].path.find("&p02=SDJP&"), std::string::npos) << again[1].path;
}

}  // namespace
}  // namespace luma::agent::usage
