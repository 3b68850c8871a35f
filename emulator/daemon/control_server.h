// The emulator's control socket: a unix stream socket that takes one
// request line per connection and answers with the request's output
// followed by a last line "ok" or "error: <message>".
#pragma once

#include <string>
#include <thread>

#include "emulator/testbed/test_bed.h"

namespace luma::emulator {

class ControlServer {
 public:
  explicit ControlServer(TestBed &bed) : bed_(bed) {}
  ~ControlServer() { stop(); }

  // Listens at `path` and serves requests on a thread of its own.
  bool start(const std::string &path);
  void stop();

 private:
  void serve();
  void answer(int connection);

  TestBed &bed_;
  int listen_ = -1;
  int stopPipe_[2] = {-1, -1};
  std::thread thread_;
};

// Sends one request to the server at `path`; the answer's output goes to
// `output`. Returns 0 for "ok", 1 for an error answer, 2 when the server
// cannot be reached.
int sendControlRequest(const std::string &path, const std::string &request, std::string &output);

}  // namespace luma::emulator
