#include "tests/agent/usage/test_support.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <picojson.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "protocol/usb_identity.h"

namespace luma::agent::usage::testing {

namespace {

void run(const std::string &command) {
  // Output is discarded, and any nonzero exit throws, so a failed openssl step stops setup at
  // once.
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
    throw std::runtime_error("failed: " + command);
}

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file reads as an empty string; the port wait loop depends on this.
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string makeAuthority(const std::string &folder, const std::string &name) {
  const std::string base = folder + "/" + name;
  // This makes a self-signed P-256 certificate valid for two days with an unencrypted key. The
  // returned stem gets ".key" and ".pem" appended by callers.
  run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 "
      "-nodes -days 2 -subj '/CN=" +
      name + "' -keyout " + base + ".key -out " + base + ".pem");
  return base;
}

}  // namespace

const TestCertificates &TestCertificates::get() {
  // Both statics are built once, on the first call, and live until the process exits. The files
  // therefore stay for every test in the run.
  static luma::test::TempFolder folder;
  static const TestCertificates certificates = [] {
    const std::string dir = folder.path();
    const std::string ca = makeAuthority(dir, "usage-test-ca");
    // This authority signs nothing, so it can serve as an authority that does not match the
    // server.
    const std::string other = makeAuthority(dir, "usage-other-ca");
    const std::string server = dir + "/server";
    // The IP subjectAltName makes the certificate valid for the loopback address. CA:FALSE marks
    // it as a leaf certificate.
    writeFile(dir + "/server.ext", "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
        "-subj '/CN=127.0.0.1' -keyout " +
        server + ".key -out " + server + ".csr");
    // -CAcreateserial creates the serial-number file next to the authority's files.
    run("openssl x509 -req -days 2 -in " + server + ".csr -CA " + ca + ".pem -CAkey " + ca +
        ".key -CAcreateserial -extfile " + dir + "/server.ext -out " + server + ".pem");
    return TestCertificates{ca + ".pem", other + ".pem", server + ".pem", server + ".key"};
  }();
  return certificates;
}

ReportServer::ReportServer(Reports reports) {
  const auto &certificates = TestCertificates::get();
  const std::string dir = folder_.path();
  // The default answer, written before the server starts, permits reports.
  setPermissionAnswer(R"({"measurement": 1})");
  std::vector<std::string> args{"/usr/bin/python3",
                                LUMA_REPORT_SERVER_SCRIPT,
                                "--cert",
                                certificates.serverCertFile,
                                "--key",
                                certificates.serverKeyFile,
                                "--log",
                                dir + "/requests.log",
                                "--port-file",
                                dir + "/port",
                                "--permission-file",
                                dir + "/permission"};
  if (reports == Reports::kDrop) args.push_back("--drop-reports");
  if (reports == Reports::kStall) args.push_back("--stall-reports");
  pid_ = fork();
  // The child only execs. _exit skips destructors and atexit handlers that would act on the
  // parent's copied objects, such as removing its folders.
  if (pid_ == 0) {
    unsetenv("LD_PRELOAD");  // the server stays outside any test bed
    std::vector<char *> argv;
    for (auto &arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The loop waits up to ten seconds for the port file. If the file never appears, the constructor
  // returns without setting port_.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string port = readFile(dir + "/port");
    if (!port.empty()) {
      port_ = std::stoi(port);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ReportServer::~ReportServer() {
  stop();
}

void ReportServer::stop() {
  // Resetting pid_ to -1 makes a second stop, including the one in the destructor, do nothing.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void ReportServer::setPermissionAnswer(const std::string &body) {
  // Tests change the permission answer by rewriting the file the server was given.
  writeFile(folder_.path() + "/permission", body);
}

std::vector<ReceivedRequest> ReportServer::requests() const {
  std::vector<ReceivedRequest> received;
  std::ifstream log(folder_.path() + "/requests.log");
  for (std::string line; std::getline(log, line);) {
    picojson::value entry;
    // picojson::parse returns an empty string on success, so lines that fail to parse are skipped.
    // A missing or non-string user_agent is stored as "".
    if (!picojson::parse(entry, line).empty()) continue;
    const auto &ua = entry.get("user_agent");
    received.push_back(
        {entry.get("path").to_str(), ua.is<std::string>() ? ua.get<std::string>() : ""});
  }
  return received;
}

std::vector<ReceivedRequest> ReportServer::reportRequests() const {
  std::vector<ReceivedRequest> reports;
  for (auto &request : requests())
    if (request.path.rfind("/dot.php", 0) == 0) reports.push_back(request);
  return reports;
}

UsageSources knownComputerSources(const std::vector<platform::RunningProcess> &running,
                                  const std::string &settingsFile) {
  UsageSources sources;
  // running is captured by reference. The caller's vector must outlive the sources, and changes to
  // it show in later calls.
  sources.processes = [&running] { return running; };
  sources.clock = [] { return kTestNow; };
  // Each command prints one line carrying its label. "true" prints nothing, so there is no chip
  // line.
  sources.computer = {{"echo 'Hardware UUID: 0A1B-2C3D'", "Hardware UUID: "},
                      {"echo 'System Version: Debian 12'", "System Version: "},
                      {"echo 'Processor Name: Test CPU (2 cores)'", "Processor Name: "},
                      {"true", "Chip: "}};
  sources.settingsFile = settingsFile;
  return sources;
}

TransportSettings transportTo(const ReportServer &server, const std::string &caFile) {
  TransportSettings settings;
  // The endpoint takes the server's host and a fixed second value.
  settings.endpoint = {server.host(), "123456"};
  settings.caFile = caFile;
  return settings;
}

}  // namespace luma::agent::usage::testing
