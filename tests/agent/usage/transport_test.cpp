// The report transport and the offline slot against a local HTTPS server:
// permission answers, the exact request, failures that keep the report,
// replays, certificate checks and the setting that turns reports off.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "agent/usage/usage_collector.h"
#include "platform/plist.h"
#include "tests/agent/usage/test_support.h"

namespace luma::agent::usage {
namespace {

using testing::FakeUsbDevice;
using testing::ReportServer;
using testing::TestCertificates;
using testing::transportTo;

// Builds a process entry from `{1, path, {path}}`, so the same path fills both the second member
// and the single element of the third. The tests therefore tell applications apart by their path
// alone.
platform::RunningProcess app(const std::string &path) {
  return {1, path, {path}};
}
// The expectations below show this path reported as "SDJP" and the Traktor path as "Traktor".
const auto kSerato = app("/opt/Serato DJ Pro.app/Contents/MacOS/Serato DJ Pro");
const auto kTraktor = app("/opt/Traktor.app/Contents/MacOS/Traktor");

class TransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    for (const char *proxy : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      unsetenv(proxy);
    // The preferences folder is created up front so that the first write of settingsFile has a
    // parent directory.
    settingsFile = folder.path() + "/Library/Preferences/settings.plist";
    std::filesystem::create_directories(folder.path() + "/Library/Preferences");
  }

  // A collector whose computer and controller are known.
  std::unique_ptr<UsageCollector> collectorFor(const TransportSettings &transport,
                                               bool describeComputer = true) {
    // The process and command sources are wrapped with counters. Both lambdas capture `this` and
    // read `running` at call time, so a test can set `running` after collectorFor returns and the
    // collector sees the new list at its next tick.
    UsageSources sources = testing::knownComputerSources(running, settingsFile);
    sources.processes = [this] {
      ++processScans;
      return running;
    };
    sources.commandReader = [this](const std::string &commandLine) {
      ++commandsRun;
      return readFirstLineOfCommand(commandLine);
    };
    auto collector = std::make_unique<UsageCollector>(transport, sources);
    // start() runs only when describeComputer is true.
    if (describeComputer) collector->start();
    // Descriptors 1 to 3 hold the vendor, product and serial strings. Release 0x0123 is what the
    // reports show as __appver=1.23 and p01=LUMA-K90/1.23.
    device.descriptors[1] = FakeUsbDevice::stringDescriptor(u"Veltran");
    device.descriptors[2] = FakeUsbDevice::stringDescriptor(u"LUMA-K90");
    device.descriptors[3] = FakeUsbDevice::stringDescriptor(u"SN7");
    device.release = 0x0123;
    // Enumerating last lets the controller be known before any tick.
    collector->onEnumeration(device);
    return collector;
  }

  // Rereads the file on every call, so each expectation sees the collector's latest write.
  platform::PlistDict settings() const { return platform::readPlistDictionary(settingsFile); }

  void writeSettings(const platform::PlistDict &dict) const {
    // An ASSERT inside a void helper returns only from this helper; the calling test goes on
    // running.
    ASSERT_TRUE(platform::writePlistAtomically(settingsFile, dict));
  }

  // Fills the slot the way a failed report leaves it, with doesSend 0 meaning "waiting". Keys
  // already in the file are kept. Its date of 21:00:00 differs from kTestNow (22:13:20), so replay
  // tests can tell that the slot's own date is sent as p03 while localdate carries the current
  // time.
  void saveWaitingReport(const std::string &app) const {
    platform::PlistDict dict = settings();
    dict.setString("deviceVersion", "1.23");
    dict.setString("deviceSerial", "LUMA-K90/1.23");
    dict.setString("appConnected", app);
    dict.setString("dateConnected", "2023/11/14-21:00:00(+0000)");
    dict.setInteger("doesSend", 0);
    writeSettings(dict);
  }

  luma::test::TempFolder folder;
  std::string settingsFile;
  // Read by the process source at call time; the tests assign it just before tick() or replay().
  std::vector<platform::RunningProcess> running;
  FakeUsbDevice device;
  // Let TurnedOffReportsCollectAndSendNothing prove that no command was run and no process list
  // was read.
  int commandsRun = 0;
  int processScans = 0;
};

// How many requests failed, by the lines libcurl's failures write to stderr.
int failureLines(const std::string &standardError) {
  // Advancing `at` by one after each match stops the same match from being counted twice. An empty
  // capture gives 0.
  int lines = 0;
  for (size_t at = 0;
       (at = standardError.find("curl_easy_perform() failed: ", at)) != std::string::npos; ++at)
    ++lines;
  return lines;
}

// Traced from the known computer: ktr_uid is hardware UUID 0A1B-2C3D. __appver=1.23 comes from
// release 0x0123. localdate 20231114221320 is kTestNow in UTC. p02=SDJP is Serato, and p03 is the
// same instant in the slot's date format.
const std::string kExpectedReport =
    "/dot.php?ktr_site=123456&ktr_uid=0A1B-2C3D&__appver=1.23&__ip=1"
    "&localdate=20231114221320&ktr_url=driverPCMAC&action=appInfo"
    "&p01=LUMA-K90/1.23&p02=SDJP&p03=2023/11/14-22:13:20(+0000)";

// The permission check to /appchk.php comes first, then the report. A report sent during a tick
// leaves no doesSend key in the settings.
TEST_F(TransportTest, APermittedReportArrivesExactly) {
  ReportServer server;
  ASSERT_TRUE(server.running());
  auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
  running = {kSerato};
  collector->tick();

  const auto received = server.requests();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].path, "/appchk.php?site_id=123456");
  EXPECT_EQ(received[0].userAgent, "");  // the permission check sends none
  EXPECT_EQ(received[1].path, kExpectedReport);
  EXPECT_EQ(received[1].userAgent, "LUMA-K90 AutoLauncher/Debian 12/Test CPU (2 cores)");
  EXPECT_FALSE(settings().has("doesSend"));
}

TEST_F(TransportTest, OnlyANonZeroMeasurementPermitsReports) {
  // Refusals cover zero, magnitudes below 1, non-JSON, a non-object, a string value, a missing key
  // and an empty body. Each one keeps the whole report in the slot with doesSend 0.
  const char *refusals[] = {R"({"measurement": 0})",
                            R"({"measurement": 0.5})",
                            R"({"measurement": -0.9})",
                            "not json",
                            R"([1])",
                            R"({"measurement": "1"})",
                            R"({})",
                            ""};
  for (const char *answer : refusals) {
    ReportServer server;
    server.setPermissionAnswer(answer);
    auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
    running = {kSerato};
    collector->tick();
    EXPECT_TRUE(server.reportRequests().empty()) << answer;
    EXPECT_EQ(settings().getInteger("doesSend"), 0) << answer;
    EXPECT_EQ(settings().getString("appConnected"), "SDJP") << answer;
    EXPECT_EQ(settings().getString("deviceSerial"), "LUMA-K90/1.23") << answer;
    EXPECT_EQ(settings().getString("deviceVersion"), "1.23") << answer;
    EXPECT_EQ(settings().getString("dateConnected"), "2023/11/14-22:13:20(+0000)");
    running.clear();
  }
  {
    // An answer longer than any real one is cut off and refused.
    ReportServer server;
    // The JSON alone would permit reports, as the last loop shows. Only the 100 KiB of trailing
    // spaces makes this answer a refusal.
    server.setPermissionAnswer(R"({"measurement": 1})" + std::string(100 * 1024, ' '));
    auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
    running = {kSerato};
    collector->tick();
    EXPECT_TRUE(server.reportRequests().empty());
    running.clear();
  }
  // The sign does not matter: -2.5 permits just as 1 does.
  for (const char *answer : {R"({"measurement": 1})", R"({"measurement": -2.5})"}) {
    ReportServer server;
    server.setPermissionAnswer(answer);
    auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
    running = {kSerato};
    collector->tick();
    EXPECT_EQ(server.reportRequests().size(), 1u) << answer;
  }
}

TEST(PermissionAnswer, OnlyAnObjectWithANonZeroMeasurementPermits) {
  struct Case {
    const char *answer;
    bool permitted;
  } cases[] = {
      {R"({"measurement": 1})", true},
      {R"({"measurement": 7, "other": null})", true},
      {R"({"measurement": -1.5})", true},
      {R"({"measurement": 0.999})", false},
      {R"({"measurement": null})", false},
      {R"({"measurement": true})", false},
      {R"({"measurement": 1e999})", false},  // beyond a double: no exception
      {R"({"measurement": -1e400})", false},
      {R"({"measurement": 123123e100000})", false},
      {"123123e100000", false},
      {R"({"measurement": 1, "other": -1e400})", false},
      {R"([{"measurement": 1}])", false},
      {"1", false},
      {"{", false},
  };
  for (const auto &c : cases) EXPECT_EQ(permitsReports(c.answer), c.permitted) << c.answer;
}

TEST_F(TransportTest, ValuesThatWouldBreakTheQueryAreEncoded) {
  ReportServer server;
  auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
  // The changed product name takes effect only through a new enumeration before the tick.
  device.descriptors[2] = FakeUsbDevice::stringDescriptor(u"K90 &x=1#%\u00E9\u0001+(a):b/");
  collector->onEnumeration(device);
  running = {kSerato};
  collector->tick();
  const auto reports = server.reportRequests();
  ASSERT_EQ(reports.size(), 1u);
  // Traced: space becomes %20, & becomes %26, = becomes %3D, # becomes %23 and % becomes %25. é
  // arrives as the single byte %E9 and U+0001 as %01. The characters + ( ) : / pass unchanged, and
  // "/1.23" is appended after the name.
  EXPECT_NE(reports[0].path.find("&p01=K90%20%26x%3D1%23%25%E9%01+(a):b//1.23&p02="),
            std::string::npos)
      << reports[0].path;
  // Only printable ASCII reaches the header: the control byte and the
  // byte of the accented letter are dropped.
  EXPECT_EQ(reports[0].userAgent, "K90 &x=1#%+(a):b/ AutoLauncher/Debian 12/Test CPU (2 cores)")
      << "the UA the server decoded";
}

TEST_F(TransportTest, WithoutAComputerDescriptionDefaultsAreSent) {
  ReportServer server;
  UsageSources sources = testing::knownComputerSources(running, settingsFile);
  // Each description command is `true`, which prints nothing, so no field is found.
  sources.computer = {{"true", "Hardware UUID: "},
                      {"true", "System Version: "},
                      {"true", "Processor Name: "},
                      {"true", "Chip: "}};
  UsageCollector collector(transportTo(server, TestCertificates::get().caFile), sources);
  collector.start();
  running = {kSerato};
  collector.tick();  // no enumeration either
  const auto reports = server.reportRequests();
  ASSERT_EQ(reports.size(), 1u);
  // With no field found and no enumeration, both the UUID and the version fall back to the
  // Unknown_ defaults. The product name in p01 and in the user agent still reads LUMA-K90.
  EXPECT_NE(reports[0].path.find("ktr_uid=Unknown_Serial&__appver=Unknown_Version"),
            std::string::npos);
  EXPECT_NE(reports[0].path.find("p01=LUMA-K90/Unknown_Version"), std::string::npos);
  EXPECT_EQ(reports[0].userAgent, "LUMA-K90 AutoLauncher/(null)/(null)");
}

// The server's certificate was not signed by otherCaFile. The TLS handshake fails before any HTTP
// request, so the server records not even the permission check.
TEST_F(TransportTest, AnUnknownAuthorityFailsAndKeepsTheReport) {
  ReportServer server;
  auto collector = collectorFor(transportTo(server, TestCertificates::get().otherCaFile));
  running = {kSerato};
  collector->tick();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(settings().getInteger("doesSend"), 0);
  EXPECT_EQ(settings().getString("appConnected"), "SDJP");
}

// kDrop lets the permission check through, and the report request reaches the server before its
// connection is closed. That counts as a failure, so the report stays waiting.
TEST_F(TransportTest, AFailedReportRequestKeepsTheReport) {
  ReportServer server(ReportServer::Reports::kDrop);
  auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
  running = {kTraktor};
  collector->tick();
  EXPECT_EQ(server.reportRequests().size(), 1u);
  EXPECT_EQ(settings().getInteger("doesSend"), 0);
  EXPECT_EQ(settings().getString("appConnected"), "Traktor");
}

TEST_F(TransportTest, TwoReportsWhileTheServerIsDownKeepTheSecond) {
  ReportServer server;
  const TransportSettings transport = transportTo(server, TestCertificates::get().caFile);
  // The server stops after its port is captured in `transport`, so every connection to it is
  // refused.
  server.stop();
  platform::PlistDict other;
  // A foreign key written beforehand shows that saving the slot keeps keys the collector does not
  // own.
  other.setString("Output0", "kept");
  writeSettings(other);
  auto collector = collectorFor(transport);
  running = {kTraktor, kSerato};
  ::testing::internal::CaptureStderr();
  collector->tick();
  // A refused connection costs no time: both reports are attempted.
  EXPECT_EQ(failureLines(::testing::internal::GetCapturedStderr()), 2);
  EXPECT_EQ(settings().getString("appConnected"), "Traktor");
  EXPECT_EQ(settings().getInteger("doesSend"), 0);
  EXPECT_EQ(settings().getString("Output0"), "kept");
}

// A port that takes connections (the kernel completes them) but never
// answers, like an endpoint behind a silent network.
class SilentPort {
 public:
  SilentPort() {
    // Port 0, from the value-initialised address, lets the kernel choose a free port, and
    // getsockname reads the chosen port back. accept() is never called, so clients finish the TCP
    // handshake and then wait for a TLS reply that never comes.
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd_, reinterpret_cast<sockaddr *>(&address), length);
    listen(fd_, 8);
    getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  // Closing the socket frees the port when the object is destroyed.
  ~SilentPort() { close(fd_); }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Two applications start in one round against an endpoint whose requests
// time out after 400 ms: the round waits for one time-out, not one per
// report, and the slot holds the second report.
class TimeOutTest : public TransportTest {
 protected:
  void expectTwoStartsBlockForOneTimeOut(const TransportSettings &transport) {
    auto collector = collectorFor(transport);
    running = {kTraktor, kSerato};
    const auto before = std::chrono::steady_clock::now();
    collector->tick();
    const auto blocked = std::chrono::steady_clock::now() - before;
    // The window of 350 to 750 ms brackets one 400 ms time-out and stays below the 800 ms that two
    // time-outs would cost.
    EXPECT_GE(blocked, std::chrono::milliseconds(350));
    EXPECT_LT(blocked, std::chrono::milliseconds(750));
    EXPECT_EQ(settings().getString("appConnected"), "Traktor");
    EXPECT_EQ(settings().getInteger("doesSend"), 0);
  }
};

TEST_F(TimeOutTest, ASilentEndpointBlocksOneTimeOutPerRound) {
  SilentPort silent;
  TransportSettings transport;
  transport.endpoint = {silent.host(), "123456"};
  transport.caFile = TestCertificates::get().caFile;
  // Both limits are 400 ms, so whichever of them ends the unanswered handshake, the round waits
  // one 400 ms period.
  transport.connectTimeoutMs = 400;
  transport.transferTimeoutMs = 400;
  expectTwoStartsBlockForOneTimeOut(transport);
}

TEST_F(TimeOutTest, AStalledReportRequestEndsTheRound) {
  // kStall answers the permission check but holds the report connection open. The 400 ms transfer
  // limit ends it and the round stops there.
  ReportServer server(ReportServer::Reports::kStall);
  TransportSettings transport = transportTo(server, TestCertificates::get().caFile);
  transport.transferTimeoutMs = 400;
  expectTwoStartsBlockForOneTimeOut(transport);
  EXPECT_EQ(server.reportRequests().size(), 1u);  // the second was not tried
}

TEST_F(TransportTest, AReservedHostIsNeverContacted) {
  TransportSettings transport;
  // Names under .invalid never resolve. The tick returns within a second and the report stays in
  // the slot.
  transport.endpoint = {"reports.luma-k90.invalid", "123456"};
  auto collector = collectorFor(transport);
  running = {kSerato};
  const auto before = std::chrono::steady_clock::now();
  collector->tick();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1));
  EXPECT_EQ(settings().getString("appConnected"), "SDJP");
}

TEST_F(TransportTest, ReplaySendsTheWaitingReportOnce) {
  ReportServer server;
  saveWaitingReport("VirtualDJ");
  auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
  // A replay that succeeds sets doesSend to 1 and leaves the slot's fields in place, so the second
  // call finds nothing waiting. This differs from a tick's success, which leaves no doesSend key.
  collector->replay();
  collector->replay();  // already sent: nothing

  const auto reports = server.reportRequests();
  ASSERT_EQ(reports.size(), 1u);
  // localdate carries the current time, while p03 keeps the slot's own 21:00:00.
  EXPECT_EQ(reports[0].path,
            "/dot.php?ktr_site=123456&ktr_uid=0A1B-2C3D&__appver=1.23&__ip=1"
            "&localdate=20231114221320&ktr_url=driverPCMAC&action=appInfo"
            "&p01=LUMA-K90/1.23&p02=VirtualDJ&p03=2023/11/14-21:00:00(+0000)");
  EXPECT_EQ(reports[0].userAgent, "LUMA-K90 AutoLauncher/Debian 12/Test CPU (2 cores)");
  const auto slot = settings();
  EXPECT_EQ(slot.getInteger("doesSend"), 1);
  EXPECT_EQ(slot.getString("appConnected"), "VirtualDJ");
  EXPECT_EQ(slot.getString("deviceSerial"), "LUMA-K90/1.23");
  EXPECT_EQ(slot.getString("deviceVersion"), "1.23");
  EXPECT_EQ(slot.getString("dateConnected"), "2023/11/14-21:00:00(+0000)");
}

TEST_F(TransportTest, ReplayWaitsWhileADjApplicationRuns) {
  ReportServer server;
  saveWaitingReport("VirtualDJ");
  auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
  // With Serato running, replay sends nothing, not even the permission check.
  running = {kSerato};
  collector->replay();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(settings().getInteger("doesSend"), 0);
}

TEST_F(TransportTest, AFailedReplayLeavesTheSlotWaiting) {
  ReportServer server(ReportServer::Reports::kDrop);
  saveWaitingReport("VirtualDJ");
  auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
  // The first replay's report request is dropped. The refusal set afterwards keeps the second
  // replay from sending another report, so the count stays at one.
  collector->replay();
  server.setPermissionAnswer(R"({"measurement": 0})");
  collector->replay();
  EXPECT_EQ(server.reportRequests().size(), 1u);
  EXPECT_EQ(settings().getInteger("doesSend"), 0);
  EXPECT_EQ(settings().getString("appConnected"), "VirtualDJ");
}

TEST_F(TransportTest, AnIncompleteSlotIsLeftAlone) {
  ReportServer server;
  saveWaitingReport("VirtualDJ");
  // Without deviceSerial the slot is incomplete. Replay neither sends it nor repairs it.
  platform::PlistDict dict = settings();
  dict.remove("deviceSerial");
  writeSettings(dict);
  auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
  collector->replay();
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(settings().getString("appConnected"), "VirtualDJ");
  EXPECT_FALSE(settings().has("deviceSerial"));

  // The agent goes on: a later report still goes out and fills the slot.
  server.setPermissionAnswer(R"({"measurement": 0})");
  running = {kSerato};
  // A refused report is saved in full, which brings deviceSerial back.
  collector->tick();
  EXPECT_EQ(settings().getString("deviceSerial"), "LUMA-K90/1.23");
}

TEST_F(TransportTest, TurnedOffReportsCollectAndSendNothing) {
  ReportServer server;
  saveWaitingReport("VirtualDJ");
  platform::PlistDict dict = settings();
  // collectorFor already calls start() and enumerates after this is set. The zero counters show
  // that neither step ran commands, read processes or queried the device while reports were off.
  dict.setBool("disableUsageReports", true);
  writeSettings(dict);

  auto collector = collectorFor(transportTo(server, TestCertificates::get().caFile));
  running = {kSerato};
  collector->tick();
  collector->replay();
  EXPECT_EQ(commandsRun, 0);
  EXPECT_EQ(processScans, 0);
  EXPECT_TRUE(device.requests.empty());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(settings().getInteger("doesSend"), 0);

  // Turned on again: the computer is described at the next collection.
  dict.setBool("disableUsageReports", false);
  writeSettings(dict);
  collector->onEnumeration(device);
  // No process list was read while reports were off, so Serato counts as newly started here. The
  // tick sends Serato's report, not the VirtualDJ report waiting in the slot.
  collector->tick();
  EXPECT_GT(commandsRun, 0);
  ASSERT_EQ(server.reportRequests().size(), 1u);
  EXPECT_EQ(server.reportRequests()[0].path, kExpectedReport);
}

TEST(UsageSettings, InfoPlistKeysAndEnvironment) {
  // The environment is process-wide, so both variables are cleared before and after the test and
  // do not depend on test order.
  unsetenv("LUMA_K90_USAGE_HOST");
  unsetenv("LUMA_K90_USAGE_CA_FILE");
  platform::PlistDict info;
  TransportSettings defaults = transportSettingsFrom(info);
  EXPECT_EQ(defaults.endpoint.host, "reports.luma-k90.invalid");
  // Only the length of the default site id is pinned.
  EXPECT_EQ(defaults.endpoint.siteId.size(), 6u);
  EXPECT_EQ(defaults.caFile, "");

  info.setString("UsageReportHost", "usage.example.com");
  info.setString("UsageReportSiteID", "654321");
  info.setString("UsageReportCAFile", "/ca/info.pem");
  TransportSettings fromInfo = transportSettingsFrom(info);
  EXPECT_EQ(fromInfo.endpoint.host, "usage.example.com");
  EXPECT_EQ(fromInfo.endpoint.siteId, "654321");
  EXPECT_EQ(fromInfo.caFile, "/ca/info.pem");

  setenv("LUMA_K90_USAGE_HOST", "127.0.0.1:8443", 1);
  setenv("LUMA_K90_USAGE_CA_FILE", "/ca/env.pem", 1);
  // The environment overrides the Info keys for the host and the CA file. The site id keeps its
  // Info value.
  TransportSettings fromEnvironment = transportSettingsFrom(info);
  EXPECT_EQ(fromEnvironment.endpoint.host, "127.0.0.1:8443");
  EXPECT_EQ(fromEnvironment.caFile, "/ca/env.pem");
  unsetenv("LUMA_K90_USAGE_HOST");
  unsetenv("LUMA_K90_USAGE_CA_FILE");
}

}  // namespace
}  // namespace luma::agent::usage
