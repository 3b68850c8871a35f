// Helpers of the usage tests: a test certificate
// authority and the local HTTPS report server.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <sys/types.h>

#include "agent/usage/usage_collector.h"
#include "platform/usb.h"
#include "tests/support/fake_usb_device.h"
#include "tests/support/temp_folder.h"

namespace luma::agent::usage::testing {

// A certificate authority, a server certificate for 127.0.0.1 signed by it,
// and a second authority that signed nothing. Made once per test program.
struct TestCertificates {
  std::string caFile;
  std::string otherCaFile;
  std::string serverCertFile;
  std::string serverKeyFile;
  static const TestCertificates &get();
};

struct ReceivedRequest {
  std::string path;  // path and query as sent
  std::string userAgent;
};

// The HTTPS report server on 127.0.0.1, running while the object lives.
class ReportServer {
 public:
  // What the server does with a report request: answers it, closes the
  // connection at once, or keeps the connection open without answering.
  enum class Reports { kAnswer, kDrop, kStall };
  explicit ReportServer(Reports reports = Reports::kAnswer);
  ~ReportServer();
  ReportServer(const ReportServer &) = delete;
  ReportServer &operator=(const ReportServer &) = delete;

  bool running() const { return port_ != 0; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  void setPermissionAnswer(const std::string &body);
  std::vector<ReceivedRequest> requests() const;
  std::vector<ReceivedRequest> reportRequests() const;  // /dot.php only
  void stop();

 private:
  luma::test::TempFolder folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The time every test report is made at: 2023-11-14 22:13:20 UTC.
inline constexpr std::time_t kTestNow = 1700000000;

// Sources of a known computer (hardware UUID "0A1B-2C3D", system version
// "Debian 12", processor "Test CPU (2 cores)") at kTestNow, whose running
// processes are whatever `running` holds when asked.
UsageSources knownComputerSources(const std::vector<platform::RunningProcess> &running,
                                  const std::string &settingsFile);

// The settings for reaching `server`, trusting `caFile`.
TransportSettings transportTo(const ReportServer &server, const std::string &caFile);

using luma::test::FakeUsbDevice;

}  // namespace luma::agent::usage::testing
