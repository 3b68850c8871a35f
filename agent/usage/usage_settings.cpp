/*
 * Reads the endpoint settings and the opt-out flag. Each endpoint value comes from its environment
 * variable when set and non-empty, else from the Info.plist key when present and non-empty, else
 * from the default. The opt-out is read from the settings file on every call, so a change takes
 * effect at the next call.
 */
#include "agent/usage/usage_settings.h"

#include <cstdlib>

namespace luma::agent::usage {

namespace {

std::string setting(const platform::PlistDict &info, const char *key, const char *variable,
                    const std::string &fallback) {
  // A null variable name means the value has no environment override, as for the site identifier.
  if (variable != nullptr) {
    const char *fromEnvironment = std::getenv(variable);
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') return fromEnvironment;
  }
  const auto fromInfo = info.getString(key);
  return fromInfo && !fromInfo->empty() ? *fromInfo : fallback;
}

}  // namespace

TransportSettings transportSettingsFrom(const platform::PlistDict &bundleInfo) {
  TransportSettings settings;
  settings.endpoint.host = setting(bundleInfo, kHostKey, kHostVariable, kDefaultReportHost);
  settings.endpoint.siteId = setting(bundleInfo, kSiteIdKey, nullptr, kDefaultSiteId);
  settings.caFile = setting(bundleInfo, kCaFileKey, kCaFileVariable, "");
  return settings;
}

bool usageReportsDisabled(const std::string &settingsFile) {
  // A missing key, or 0, leaves reports on.
  return platform::readPlistDictionary(settingsFile).getInteger(kOptOutKey).value_or(0) != 0;
}

}  // namespace luma::agent::usage
