// Reports describe the controller that the agent's device table enumerated,
// read from its string descriptors over USB (the emulated controller).
#include <gtest/gtest.h>

#include <cstdlib>

#include "agent/usage/usage_collector.h"
#include "common/device_table.h"
#include "emulator/testbed/test_bed.h"
#include "tests/agent/usage/test_support.h"

namespace luma::agent::usage {
namespace {

using testing::ReportServer;
using testing::TestCertificates;

TEST(EmulatedController, ReportsNameTheControllerOfTheLastEnumeration) {
  // The report dates are formatted in UTC.
  setenv("TZ", "UTC", 1);
  tzset();
  emulator::TestBed bed;
  ASSERT_TRUE(bed.valid()) << bed.error();
  emulator::PlugConfig config;
  // These values must reappear in the report URL: the product name, and 0x0204 read as release
  // "2.04".
  config.usb.product = "LUMA-K90 MkII";
  config.usb.release = 0x0204;
  const int controller = bed.plug(config);
  ASSERT_GT(controller, 0);

  ReportServer server;
  ASSERT_TRUE(server.running());
  luma::test::TempFolder home;
  const std::string settingsFile = home.path() + "/settings.plist";
  std::vector<platform::RunningProcess> running;
  UsageCollector collector(testing::transportTo(server, TestCertificates::get().caFile),
                           testing::knownComputerSources(running, settingsFile));
  collector.start();
  devicetable::Matching matching;
  // Every controller the device table finds is passed to the collector as the latest enumeration.
  matching.found = [&](VLTDeviceInterfaceRef ref) { collector.onEnumeration(ref); };

  // The test expects exactly one matching controller, the emulated one.
  ASSERT_EQ(devicetable::CheckUSBAudio(matching), 1u);
  running = {{1, "/opt/VirtualDJ.app/Contents/MacOS/VirtualDJ", {}}};
  collector.tick();

  // New strings show at the next enumeration; the next connection reports
  // the running application again.
  bed.model(controller)->setStrings("Veltran", "K90 Second", "S2");
  // The new strings reach the collector only through this second enumeration.
  ASSERT_EQ(devicetable::CheckUSBAudio(matching), 1u);
  // The disconnect clears the seen applications, so the still-running VirtualDJ is reported again
  // on the next tick.
  collector.onDisconnect();
  collector.tick();
  devicetable::ReleaseUSBAudio();

  const auto reports = server.reportRequests();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].path.find("&__appver=2.04&"), std::string::npos) << reports[0].path;
  // p01 is the product name, with its space percent-encoded, then "/" and the release. The user
  // agent is built from the product name and the canned system version and processor.
  EXPECT_NE(reports[0].path.find("&p01=LUMA-K90%20MkII/2.04&p02=VirtualDJ&"), std::string::npos)
      << reports[0].path;
  EXPECT_EQ(reports[0].userAgent, "LUMA-K90 MkII AutoLauncher/Debian 12/Test CPU (2 cores)");
  // The second report uses the new product name but still carries release 2.04.
  EXPECT_NE(reports[1].path.find("&p01=K90%20Second/2.04&"), std::string::npos) << reports[1].path;
}

}  // namespace
}  // namespace luma::agent::usage
