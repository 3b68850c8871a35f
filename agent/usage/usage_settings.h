// Where usage reports go and whether the user wants them.
//
// Endpoint, from the agent bundle's Info.plist; an environment variable of
// the same meaning wins over the key:
//   "UsageReportHost"   / LUMA_K90_USAGE_HOST     host[:port] of the endpoint
//                        (default "reports.luma-k90.invalid", which reaches
//                        nothing)
//   "UsageReportSiteID" /  -                      six-digit site identifier
//   "UsageReportCAFile" / LUMA_K90_USAGE_CA_FILE  PEM file of the certificate
//                        authorities to trust instead of the system's
// Certificates are always verified.
//
// Turning reports off: the boolean (or integer) key "disableUsageReports" in
// the user's settings file
// ($HOME/Library/Preferences/com.veltronic.LUMA-K90autosetup.plist). While it
// is true the agent collects nothing and sends nothing: no computer
// description, no controller strings, no process scan, no request, and a
// waiting report stays where it is.
#pragma once

#include <string>

#include "agent/usage/comm_xdata.h"
#include "platform/plist.h"

namespace luma::agent::usage {

inline constexpr const char *kDefaultReportHost = "reports.luma-k90.invalid";
inline constexpr const char *kDefaultSiteId = "100090";

inline constexpr const char *kHostKey = "UsageReportHost";
inline constexpr const char *kSiteIdKey = "UsageReportSiteID";
inline constexpr const char *kCaFileKey = "UsageReportCAFile";
inline constexpr const char *kHostVariable = "LUMA_K90_USAGE_HOST";
inline constexpr const char *kCaFileVariable = "LUMA_K90_USAGE_CA_FILE";
inline constexpr const char *kOptOutKey = "disableUsageReports";

// The transport settings from the bundle's Info.plist and the environment.
TransportSettings transportSettingsFrom(const platform::PlistDict &bundleInfo);

// True when the settings file at `settingsFile` turns usage reports off.
bool usageReportsDisabled(const std::string &settingsFile);

}  // namespace luma::agent::usage
