// Texts of usage reports: time stamps, the report built from the collected
// records, and the two request URLs with their query values encoded.
#pragma once

#include <ctime>
#include <functional>
#include <string>

#include "agent/usage/usage_types.h"

namespace luma::agent::usage {

using Clock = std::function<std::time_t()>;
std::time_t systemNow();

// Local time formatted strftime-style, as "%Y%m%d%H%M%S" for the request's
// "localdate" and "%Y/%m/%d-%H:%M:%S(%z)" for an application start.
std::string localTimeText(const char *format, std::time_t when);
inline constexpr const char *kRequestDateFormat = "%Y%m%d%H%M%S";
inline constexpr const char *kStartDateFormat = "%Y/%m/%d-%H:%M:%S(%z)";

// A query value as it goes into a URL. Only the bytes that would add or break
// query keys are percent-encoded: '&', '#', '=', '%', space, control bytes
// and bytes above 0x7E. Everything else, '/', ':', '(', ')', '+' among it,
// goes in unchanged.
std::string encodeQueryValue(const std::string &value);

// A User-Agent value of printable ASCII only: control bytes would end the
// header, and other bytes have no agreed meaning in it; both are dropped.
std::string headerSafe(const std::string &value);

// "<product> AutoLauncher/<system version>/<processor>".
std::string userAgentText(const std::string &product, const MacInfo &mac);

// A new report. Defaults go into the records themselves first, so that later
// reports keep them: no hardware UUID → "Unknown_Serial"; no product name →
// "LUMA-K90", no release → "Unknown_Version", no serial → "Unknown_Serial".
SendInfo buildNewReport(MacInfo &mac, UsbDeviceInfo &device, const AppInfo &app);

// A saved report sent again, with the same defaults but records unchanged.
SendInfo buildSavedReport(const MacInfo &mac, const UsbDeviceInfo &device, const SaveInfo &saved);

struct Endpoint {
  std::string host;    // host name or address, with ":port" when not 443
  std::string siteId;  // six digits
};

std::string permissionUrl(const Endpoint &endpoint);
std::string reportUrl(const Endpoint &endpoint, const SendInfo &report,
                      const std::string &localDate);

}  // namespace luma::agent::usage
