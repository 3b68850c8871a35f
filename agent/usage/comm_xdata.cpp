/*
 * Sends usage data as HTTPS GET requests through libcurl. canSend() and send() both go through
 * get(), which refuses hosts under the reserved .invalid domain without any network traffic, caps
 * the answer's size and records a time-out in timedOut_. canSend() then judges the answer with
 * permitsReports, while send() ignores the body and passes a failed report to the error callback.
 */
#include "agent/usage/comm_xdata.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>

#include <curl/curl.h>
#include <picojson.h>

namespace luma::agent::usage {

namespace {

// Names under this reserved domain never exist, so they are not looked up.
constexpr std::string_view kReservedDomain = ".invalid";

// The endpoint's answers are a few bytes; a longer one is cut off (the
// request then fails) so that a hostile endpoint cannot fill the memory.
constexpr size_t kMaxAnswerSize = 64 * 1024;

size_t onReceive(char *data, size_t size, size_t count, void *userData) {
  auto &body = *static_cast<std::string *>(userData);
  // Returning a count other than the one delivered makes libcurl abort the transfer with a write
  // error. The body grows by append, so callers pass an empty string.
  if (body.size() + size * count > kMaxAnswerSize) return 0;
  body.append(data, size * count);
  return size * count;
}

bool isReservedHost(const std::string &host) {
  // Drops a port after the last colon, so "x.invalid:443" is checked as "x.invalid"; a host
  // without a colon is checked whole.
  const std::string name = host.substr(0, host.rfind(':'));
  return name.size() >= kReservedDomain.size() &&
         name.compare(name.size() - kReservedDomain.size(), kReservedDomain.size(),
                      kReservedDomain) == 0;
}

void reportFailure(CURLcode code) {
  std::fprintf(stderr, "curl_easy_perform() failed: %s\n", curl_easy_strerror(code));
}

struct CurlCleanup {
  void operator()(CURL *curl) const { curl_easy_cleanup(curl); }
};

}  // namespace

CommXdata::CommXdata(TransportSettings settings, Clock clock)
    : settings_(std::move(settings)), clock_(std::move(clock)) {
  static std::once_flag initialised;
  // curl_global_init belongs once per process, hence a once flag shared by every instance.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool CommXdata::get(const std::string &url, const std::string *userAgent, std::string &body) {
  // The check uses the configured endpoint host, not the host inside `url`.
  if (isReservedHost(settings_.endpoint.host)) {
    reportFailure(CURLE_COULDNT_RESOLVE_HOST);
    return false;
  }
  std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
  if (!curl) return false;
  CURL *h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  // Only HTTPS is allowed, with both peer and host checking on.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.caFile.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, settings_.caFile.c_str());
  // Stops libcurl from using signals to time out name lookups.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, settings_.transferTimeoutMs);
  if (userAgent) curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent->c_str());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onReceive);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  const CURLcode result = curl_easy_perform(h);
  if (result != CURLE_OK) {
    // The flag only ever turns on; a later successful request does not clear it.
    if (result == CURLE_OPERATION_TIMEDOUT) timedOut_ = true;
    reportFailure(result);
    return false;
  }
  return true;
}

bool permitsReports(const std::string &answer) {
  picojson::value parsed;
  std::string error;
  try {
    error = picojson::parse(parsed, answer);
  } catch (const std::overflow_error &) {
    // picojson throws on numbers beyond a double.
    error = "permission answer holds a number out of range";
  }
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  if (!parsed.is<picojson::object>()) return false;
  const auto &members = parsed.get<picojson::object>();
  const auto measurement = members.find("measurement");
  if (measurement == members.end() || !measurement->second.is<double>()) return false;
  // Truncation toward zero: 1.5 permits reports, while 0.7 and -0.5 do not.
  return std::trunc(measurement->second.get<double>()) != 0.0;
}

bool CommXdata::canSend() {
  std::string body;
  // No User-Agent header is set for the permission request.
  return get(permissionUrl(settings_.endpoint), nullptr, body) && permitsReports(body);
}

int CommXdata::send(SendInfo report) {
  const std::string url =
      reportUrl(settings_.endpoint, report, localTimeText(kRequestDateFormat, clock_()));
  // The report's user agent passes through headerSafe before it becomes a header.
  const std::string userAgent = headerSafe(report.userAgent);
  std::string ignored;
  if (get(url, &userAgent, ignored)) return 0;
  if (onError_) onError_(report);
  return 1;
}

}  // namespace luma::agent::usage
