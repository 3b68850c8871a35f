// The collector: computer description, controller strings and release
// number, DJ application detection and the application-seen flags.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <regex>

#include "agent/usage/computer_info.h"
#include "agent/usage/controller_strings.h"
#include "agent/usage/data_collector.h"
#include "tests/agent/usage/test_support.h"

namespace luma::agent::usage {
namespace {

using testing::FakeUsbDevice;

// A canned query: a shell command line printing `output`.
ComputerQuery printing(const std::string &output, const std::string &label) {
  // The output goes inside single quotes on a shell line. printf then turns each "\n" into a
  // newline, so output must not contain a single quote.
  return {"printf '" + output + "'", label};
}

ComputerQueries cannedQueries(const std::string &processorLine, const std::string &chipLine) {
  // The queries come in this order: UUID, system version, processor, chip. The leading spaces on
  // the UUID line and the trailing spaces on the version line check trimming.
  return {printing("      Hardware UUID: 4C4C4544-0031\\n", "Hardware UUID: "),
          printing("System Version: Debian GNU/Linux 12 (bookworm)  \\n", "System Version: "),
          printing(processorLine, "Processor Name: "), printing(chipLine, "Chip: ")};
}

// The processor comes from the "Processor Name: " line. The chip value replaces it when that label
// is missing, the output is empty, or the line has no newline ending it. With neither, the name is
// "Unknown_Processor". A label preceded by spaces is still found, as the "      Chip: Apple M1"
// row shows.
TEST(ComputerInfo, ValuesAreTrimmedAndTheProcessorFallsBack) {
  struct Case {
    const char *processorLine, *chipLine, *expected;
  } cases[] = {
      {"Processor Name: Intel(R) Core(TM) i7 \\n", "Chip: M1\\n", "Intel(R) Core(TM) i7"},
      {"Model: x\\n", "      Chip: Apple M1\\n", "Apple M1"},  // label missing
      {"", "Chip: Apple M2\\n", "Apple M2"},                   // no line at all
      {"Processor Name: cut", "Chip: M3\\n", "M3"},            // no complete line
      {"", "", "Unknown_Processor"},
  };
  for (const auto &c : cases) {
    MacInfo info;
    ASSERT_EQ(collectMacInfo(info, cannedQueries(c.processorLine, c.chipLine)), 0);
    EXPECT_EQ(info.processorName, c.expected) << c.processorLine;
    EXPECT_EQ(info.hardwareUUID, "4C4C4544-0031");
    EXPECT_EQ(info.systemVersion, "Debian GNU/Linux 12 (bookworm)");
  }
}

TEST(ComputerInfo, MissingUuidOrVersionLeavesTheRecordUntouched) {
  // Each failing case must return -1 and leave all three fields as they were, not half-updated.
  const MacInfo before{"old-uuid", "old-cpu", "old-version"};
  ComputerQueries noUuid = cannedQueries("Processor Name: X\\n", "");
  // "UUID: 1234" lacks the full "Hardware UUID: " label, so the UUID is missing.
  noUuid.hardwareUUID = printing("UUID: 1234\\n", "Hardware UUID: ");
  ComputerQueries noVersion = cannedQueries("Processor Name: X\\n", "");
  noVersion.systemVersion = {"exit 1", "System Version: "};
  ComputerQueries notStartable = cannedQueries("Processor Name: X\\n", "");
  for (const auto &queries : {noUuid, noVersion}) {
    MacInfo info = before;
    EXPECT_EQ(collectMacInfo(info, queries), -1);
    EXPECT_EQ(info.hardwareUUID, "old-uuid");
    EXPECT_EQ(info.processorName, "old-cpu");
    EXPECT_EQ(info.systemVersion, "old-version");
  }
  MacInfo info = before;
  // This reader stands in for starting each command and returns nullopt every time, as if no
  // command could start.
  const FirstLineReader cannotStart = [](const std::string &) {
    return std::optional<std::string>();
  };
  EXPECT_EQ(collectMacInfo(info, notStartable, cannotStart), -1);
  EXPECT_EQ(info.hardwareUUID, "old-uuid");
}

// The fallback must be asked exactly once when the UUID line is missing, and never when it is
// present. A fallback returning nullopt makes the result -1 and leaves hardwareUUID empty.
TEST(ComputerInfo, WithoutTheHardwareUuidTheFallbackIsAsked) {
  struct Case {
    const char *uuidLine;
    std::optional<std::string> fallback;
    int result;
    std::optional<std::string> expected;
  } cases[] = {
      {"Hardware UUID: 4C4C\\n", "hashed-id", 0, "4C4C"},  // fallback not needed
      {"", "hashed-id", 0, "hashed-id"},
      {"", std::nullopt, -1, std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.uuidLine);
    ComputerQueries queries = cannedQueries("Processor Name: X\\n", "");
    queries.hardwareUUID = printing(c.uuidLine, "Hardware UUID: ");
    int asked = 0;
    queries.hardwareUUIDFallback = [&] {
      ++asked;
      return c.fallback;
    };
    MacInfo info;
    EXPECT_EQ(collectMacInfo(info, queries), c.result);
    EXPECT_EQ(info.hardwareUUID, c.expected);
    // The test expects one call exactly when uuidLine is the empty string.
    EXPECT_EQ(asked, *c.uuidLine == '\0' ? 1 : 0);
  }
}

// The machine ID stands in for an unreadable DMI product UUID only hashed
// with the agent's key: the raw ID must not leave the machine.
TEST(ComputerInfo, LinuxMachineIdIsHashedAndStable) {
  std::ifstream file("/etc/machine-id");
  std::string raw;
  // A machine ID is 32 characters on one line. Anything else here skips the test.
  if (!std::getline(file, raw) || raw.size() != 32) GTEST_SKIP() << "no machine ID here";
  // Fresh query sets must give the same value, formatted as lowercase 8-4-4-4-12 hex. Without
  // dashes it must differ from the raw ID and must not contain the raw ID's first eight
  // characters.
  const auto first = linuxComputerQueries().hardwareUUIDFallback();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first, linuxComputerQueries().hardwareUUIDFallback());
  EXPECT_TRUE(std::regex_match(*first, std::regex("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}")))
      << *first;
  std::string hex = *first;
  std::erase(hex, '-');
  EXPECT_NE(hex, raw);
  EXPECT_EQ(first->find(raw.substr(0, 8)), std::string::npos);
}

TEST(ComputerInfo, LinuxSourcesDescribeThisComputer) {
  // The test skips only when neither the DMI UUID nor the machine ID can be read. One readable
  // source is enough for a complete record.
  if (access("/sys/class/dmi/id/product_uuid", R_OK) != 0 && access("/etc/machine-id", R_OK) != 0)
    GTEST_SKIP() << "this computer has no readable machine ID";
  MacInfo info;
  ASSERT_EQ(collectMacInfo(info, linuxComputerQueries()), 0);
  EXPECT_FALSE(info.hardwareUUID->empty());
  EXPECT_FALSE(info.systemVersion->empty());
  EXPECT_FALSE(info.processorName->empty());
}

// Bytes from index 2 on are read as little-endian 16-bit units, and only each low byte is kept.
// For example, {6,3,0xE9,0x00,0x4C,0x01} gives 0xE9 then 'L'. A lone trailing byte still gives a
// character, a zero unit ends the text, and fewer than two bytes give nullopt.
TEST(ControllerStrings, DescriptorBytesBecomeLowBytesOfUtf16Units) {
  struct Case {
    std::vector<uint8_t> answer;
    std::optional<std::string> expected;
  } cases[] = {
      {{8, 3, 'L', 0, 'U', 0, 'M', 0}, "LUM"},
      {{7, 3, 'L', 0, 'U', 0, 'M'}, "LUM"},       // odd: the last high byte
      {{3, 3, 'X'}, "X"},                         // is not needed
      {{4, 3, 0x41, 0x30}, "A"},                  // U+3041 keeps its low byte
      {{6, 3, 0xE9, 0x00, 0x4C, 0x01}, "\xE9L"},  // é and U+014C
      {{6, 3, 'A', 0, 0, 0}, "A"},                // a NUL unit ends the text
      {{2, 3}, ""},
      {{1}, std::nullopt},  // fewer than 2 bytes
      {{}, std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(descriptorText(c.answer.data(), c.answer.size()), c.expected)
        << "length " << c.answer.size();
}

// The high byte is printed in decimal, then each low-byte nibble is printed in decimal. 0x1234
// gives 18 and "3","4", so "18.34". 0xFFFF gives 255 and "15","15", so "255.1515".
TEST(ControllerStrings, ReleaseNumberText) {
  EXPECT_EQ(releaseText(0x0100), "1.00");
  EXPECT_EQ(releaseText(0x0123), "1.23");
  EXPECT_EQ(releaseText(0x1234), "18.34");
  EXPECT_EQ(releaseText(0xFFFF), "255.1515");
}

// Each request is a standard USB GET_DESCRIPTOR. bmRequestType 0x80 is device-to-host, and
// bRequest is 6. wValue has the string type 3 in its high byte and the index 1, 2 or 3 in its low
// byte. wIndex is the US English language ID 0x0409, and wLength is 128. Release 0x0210 reads as
// "2.10".
TEST(ControllerStrings, EnumerationReadsTheThreeStringsInUsEnglish) {
  FakeUsbDevice device;
  device.descriptors[1] = FakeUsbDevice::stringDescriptor(u"Veltran");
  device.descriptors[2] = FakeUsbDevice::stringDescriptor(u"LUMA-K90");
  device.descriptors[3] = FakeUsbDevice::stringDescriptor(u"SN0042");
  device.release = 0x0210;
  ControllerStrings strings;
  strings.refresh(device);

  ASSERT_EQ(device.requests.size(), 3u);
  for (uint8_t i = 0; i < 3; ++i) {
    const auto &r = device.requests[i];
    EXPECT_EQ(r.bmRequestType, 0x80);
    EXPECT_EQ(r.bRequest, 6);
    EXPECT_EQ(r.wValue, 0x0300 | (i + 1));
    EXPECT_EQ(r.wIndex, 0x0409);
    EXPECT_EQ(r.wLength, 128);
  }
  UsbDeviceInfo info;
  ASSERT_EQ(strings.fill(info), 0);
  EXPECT_EQ(info.vendorName, "Veltran");
  EXPECT_EQ(info.productName, "LUMA-K90");
  EXPECT_EQ(info.productSerial, "SN0042");
  EXPECT_EQ(info.deviceVersion, "2.10");
}

TEST(ControllerStrings, AFailedStringKeepsTheEarlierDescription) {
  FakeUsbDevice device;
  device.descriptors[1] = FakeUsbDevice::stringDescriptor(u"Veltran");
  device.descriptors[2] = FakeUsbDevice::stringDescriptor(u"LUMA-K90");
  device.descriptors[3] = FakeUsbDevice::stringDescriptor(u"SN1");
  device.release = 0x0123;
  ControllerStrings strings;
  strings.refresh(device);
  UsbDeviceInfo info;
  ASSERT_EQ(strings.fill(info), 0);

  // With the serial unreadable, fill must return -1. info must keep both the earlier serial and
  // the earlier version "1.23", although the release changed to 0x0300.
  device.descriptors.erase(3);  // the serial-number request now fails
  device.release = 0x0300;
  strings.refresh(device);
  EXPECT_EQ(strings.fill(info), -1);
  EXPECT_EQ(info.productSerial, "SN1");
  EXPECT_EQ(info.deviceVersion, "1.23");

  // Indexes that cannot be read leave the kept strings as they were.
  device.descriptors[3] = FakeUsbDevice::stringDescriptor(u"SN2");
  strings.refresh(device);
  device.failIdentity = true;
  // After a successful refresh reading SN2 and 3.00, an identity failure must leave those kept
  // values in place, and fill still succeeds.
  strings.refresh(device);
  ASSERT_EQ(strings.fill(info), 0);
  EXPECT_EQ(info.productSerial, "SN2");
  EXPECT_EQ(info.deviceVersion, "3.00");
}

platform::RunningProcess process(std::string executable,
                                 std::vector<std::string> commandLine = {}) {
  return {1, std::move(executable), std::move(commandLine)};
}

TEST(DjApplications, ProcessesAreMatchedByPathOrCommandLine) {
  struct Case {
    platform::RunningProcess process;
    int expected;  // flag index, -1 for none
  } cases[] = {
      {process("/opt/dj/deckforge.app/Contents/MacOS/deckforge"), 0},
      {process("/opt/dj/deckforge.app/Contents/Helpers/deckforgeAgent.app/"
               "Contents/MacOS/agent"),
       -1},
      {process("/usr/bin/wine", {"/opt/dj/deckforge.app/run", "QmxNetd.app"}), -1},
      {process("/opt/QmxPeerCtlSvc.app/deckforge.app/x"), -1},
      {process("", {"/opt/Serato DJ Pro.app/Contents/MacOS/Serato DJ Pro"}), 1},
      {process("/opt/Serato DJ Lite.app/Contents/MacOS/Serato DJ Lite"), 2},
      {process("/opt/Traktor.app/traktor"), 3},
      {process("/usr/bin/python3", {"python3", "/home/u/djay Pro 5/run.py"}), 4},
      {process("/opt/VirtualDJ.app/VirtualDJ"), 5},
      {process("/opt/Ableton Live 11 Suite/live"), 6},
      {process("/opt/Traktor/traktor"), -1},      // no ".app"
      {process("/opt/serato dj pro.app/x"), -1},  // case matters
  };
  for (const auto &c : cases) {
    AppExecStatus status{};
    markRunningApplications({c.process}, status);
    AppExecStatus expected{};
    // Only the expected flag is set in expected. A process that matched two entries would make
    // status differ.
    if (c.expected >= 0) expected[c.expected] = true;
    EXPECT_EQ(status, expected) << c.process.executable;
  }
}

// A collector over a process list the test changes, recording reports.
struct CollectorFixture : ::testing::Test {
  // The process source returns this vector on every collect, so tests change it between calls. The
  // clock source reads now.
  std::vector<platform::RunningProcess> running;
  std::vector<AppInfo> reports;
  std::time_t now = 1700000000;
  // The collector is declared after running and now; its lambdas read them through this.
  DataCollector collector{[this] { return running; }, [this] { return now; }};

  void collect() {
    // Each report is recorded and answered with 0.
    collector.collectAppInfo([this](MacInfo &, UsbDeviceInfo &, const AppInfo &app) {
      reports.push_back(app);
      return 0;
    });
  }
  std::vector<std::string> codes() const {
    std::vector<std::string> out;
    for (const auto &r : reports) out.push_back(r.appId);
    return out;
  }
};

const auto kSerato = process("/opt/Serato DJ Pro.app/Contents/MacOS/Serato DJ Pro");
const auto kTraktor = process("/opt/Traktor.app/traktor");
const auto kDeckforge = process("/opt/deckforge.app/Contents/MacOS/deckforge");

// An application is reported when first seen, even if it was already running. It is not reported
// again while it keeps running. After it quits and reappears it is reported again, and
// clearSeenApplications makes a still-running one count as new.
TEST_F(CollectorFixture, EachStartIsReportedOncePerConnection) {
  running = {kSerato};
  collect();  // already running at connection time
  collect();  // keeps running
  EXPECT_EQ(codes(), std::vector<std::string>{"SDJP"});

  running.clear();
  collect();  // quits: nothing
  running = {kSerato};
  now += 10;
  collect();  // starts again
  EXPECT_EQ(codes(), (std::vector<std::string>{"SDJP", "SDJP"}));

  collector.clearSeenApplications();  // disconnect and connect again
  collect();
  EXPECT_EQ(codes(), (std::vector<std::string>{"SDJP", "SDJP", "SDJP"}));
}

TEST_F(CollectorFixture, StartsOfOnePeriodComeInTableOrderWithOneTime) {
  // TZ stays UTC, so the offset prints as +0000. 1700000000 seconds is 2023/11/14 22:13:20 UTC.
  setenv("TZ", "UTC", 1);
  tzset();
  running = {kTraktor, kSerato, kDeckforge};
  collect();
  // The order follows the application table, not the order of the process list.
  EXPECT_EQ(codes(), (std::vector<std::string>{"deckforge", "SDJP", "Traktor"}));
  for (const auto &report : reports) EXPECT_EQ(report.dateConnected, "2023/11/14-22:13:20(+0000)");
}

}  // namespace
}  // namespace luma::agent::usage
