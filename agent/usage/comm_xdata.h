// The usage-report transport: the permission check and the report request,
// two HTTPS GET requests made with libcurl on the caller's thread.
// Certificates are always verified, against the system's authorities or the
// file that TransportSettings::caFile names.
#pragma once

#include <functional>
#include <string>

#include "agent/usage/report_text.h"
#include "agent/usage/usage_types.h"

namespace luma::agent::usage {

struct TransportSettings {
  Endpoint endpoint;
  std::string caFile;  // PEM authorities; empty: the system's
  long connectTimeoutMs = 2000;
  long transferTimeoutMs = 3000;  // whole request, connecting included
};

// The permission check's verdict on an answer body: true only for a JSON
// object whose "measurement" number, truncated toward zero, is not 0. A
// body that is not JSON (or holds a number beyond a double) writes the
// parser's message to stderr.
bool permitsReports(const std::string &answer);

class CommXdata {
 public:
  using ErrorCallback = std::function<void(const SendInfo &)>;

  CommXdata(TransportSettings settings, Clock clock = systemNow);

  // Called with the report when send() fails.
  void errorCallback(ErrorCallback callback) { onError_ = std::move(callback); }

  // Asks the endpoint whether reports are wanted (permitsReports).
  bool canSend();
  // True once a request of this object ran into its time-out.
  bool timedOut() const { return timedOut_; }

  // 0 when the request completed (its HTTP status is not looked at), else 1
  // after calling the error callback.
  int send(SendInfo report);

 private:
  // Performs one GET; false after writing libcurl's error to stderr.
  bool get(const std::string &url, const std::string *userAgent, std::string &body);

  TransportSettings settings_;
  Clock clock_;
  ErrorCallback onError_;
  bool timedOut_ = false;
};

}  // namespace luma::agent::usage
