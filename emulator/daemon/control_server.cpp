/*
 * Runs a unix stream socket server on its own thread that reads one newline-ended request per
 * connection, passes its words to runControlCommand against the test bed, and writes back the
 * output plus a last "ok" or "error: ..." line. start() opens a self-pipe and the listening socket
 * before the thread begins; stop() wakes the poll loop through that pipe, joins the thread, then
 * closes every descriptor. sendControlRequest is the client side: it sends one line, reads until
 * the server closes, and splits off the last line as the status.
 */
#include "emulator/daemon/control_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <cstring>
#include <utility>

#include "emulator/daemon/control_commands.h"

namespace luma::emulator {
namespace {

constexpr size_t kMaxRequest = 4096;

bool socketAddress(const std::string &path, sockaddr_un &addr) {
  // The path and its terminating NUL must both fit in sun_path, so a path exactly as long as
  // sun_path is refused.
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool writeAll(int fd, const std::string &text) {
  for (size_t done = 0; done < text.size();) {
    // write may take only part of the buffer, so the loop resumes at `done`; zero or any error,
    // EINTR included, ends with false.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads one byte at a time so nothing past the newline is consumed; stops at newline, end of file,
// a read error or kMaxRequest bytes, and drops the newline.
std::string readLine(int fd) {
  std::string line;
  char c;
  while (line.size() < kMaxRequest && ::read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace

bool ControlServer::start(const std::string &path) {
  sockaddr_un addr;
  // On any early false return, whatever was already opened stays in the members, and stop(), also
  // run by the destructor, closes it.
  if (!socketAddress(path, addr) || pipe2(stopPipe_, O_CLOEXEC) != 0) return false;
  listen_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_ < 0 || bind(listen_, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
      listen(listen_, 8) != 0)
    return false;
  // The thread starts only after bind and listen succeed, so serve() always polls a listening
  // socket.
  thread_ = std::thread([this] { serve(); });
  return true;
}

void ControlServer::stop() {
  if (thread_.joinable()) {
    // The byte's value does not matter: any readable data on the pipe makes serve() return.
    [[maybe_unused]] auto n = ::write(stopPipe_[1], "x", 1);
    thread_.join();
  }
  // exchange resets each descriptor to -1, so a second stop(), such as the destructor's after an
  // explicit call, closes nothing twice.
  for (int *fd : {&listen_, &stopPipe_[0], &stopPipe_[1]})
    if (*fd >= 0) ::close(std::exchange(*fd, -1));
}

void ControlServer::serve() {
  for (;;) {
    pollfd fds[2] = {{listen_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    // A stop request wins even when a connection is also pending.
    if (fds[1].revents) return;
    int connection = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    // Connections are answered one at a time on this thread, so a slow client holds up the next
    // one.
    answer(connection);
    ::close(connection);
  }
}

void ControlServer::answer(int connection) {
  CommandResult result = runControlCommand(bed_, splitWords(readLine(connection)));
  // The client treats the last line as the status, so a newline inside an error message would
  // split it; it is flattened to one line.
  if (!result.ok) std::replace(result.output.begin(), result.output.end(), '\n', ' ');
  std::string text = result.ok ? result.output + "ok\n" : "error: " + result.output + "\n";
  writeAll(connection, text);
}

int sendControlRequest(const std::string &path, const std::string &request, std::string &output) {
  sockaddr_un addr;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Any failure before the request is fully sent counts as unreachable.
  if (fd < 0 || !socketAddress(path, addr) ||
      connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
      !writeAll(fd, request + "\n")) {
    if (fd >= 0) ::close(fd);
    return 2;
  }
  std::string answer;
  char buf[4096];
  // Reads until the server closes the connection, which it does right after answering.
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    answer.append(buf, static_cast<size_t>(n));
  ::close(fd);
  // The last line is the status; everything before it is output.
  if (!answer.empty() && answer.back() == '\n') answer.pop_back();
  // Example: "x\nok\n" loses its final newline, cut is 1, status "ok", output "x\n"; "error:
  // bad\n" has no newline left, so status is the whole text and output is empty.
  size_t cut = answer.rfind('\n');
  std::string status = cut == std::string::npos ? answer : answer.substr(cut + 1);
  output = cut == std::string::npos ? "" : answer.substr(0, cut + 1);
  if (status == "ok") return 0;
  if (status.rfind("error: ", 0) == 0) {
    // The message without its 7-character "error: " prefix replaces any output.
    output = status.substr(7) + "\n";
    return 1;
  }
  // Anything else, an empty answer included, counts as unreachable.
  return 2;
}

}  // namespace luma::emulator
