/*
 * Builds the texts a usage report needs: time stamps, the SendInfo of a new or saved report, and
 * the two request URLs. buildNewReport writes defaults into the caller's records before reading
 * them, while buildSavedReport only substitutes them. reportUrl passes each report value through
 * encodeQueryValue.
 */
#include "agent/usage/report_text.h"

#include <cstdio>

namespace luma::agent::usage {

namespace {

constexpr const char *kUnknownSerial = "Unknown_Serial";
constexpr const char *kDefaultProduct = "LUMA-K90";
constexpr const char *kUnknownVersion = "Unknown_Version";

bool needsEncoding(unsigned char c) {
  // The range up to 0x20 covers control bytes and space, and 0x7F upward covers DEL and every
  // non-ASCII byte. Encoding '%' itself means a literal "%41" in a value arrives as those three
  // characters.
  return c <= 0x20 || c >= 0x7F || c == '&' || c == '#' || c == '=' || c == '%';
}

void putDefault(std::optional<std::string> &field, const char *value) {
  // Only a missing field is set; a present but empty string is kept.
  if (!field) field = value;
}

}  // namespace

std::time_t systemNow() {
  return std::time(nullptr);
}

std::string localTimeText(const char *format, std::time_t when) {
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return {};
  char text[80];
  // strftime returns 0 when the result would not fit in 80 bytes, which gives an empty text. A
  // start time such as "2024/01/01-12:00:00(+0900)" needs 26.
  const size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

std::string encodeQueryValue(const std::string &value) {
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (!needsEncoding(c)) {
      out.push_back(ch);
      continue;
    }
    char escaped[4];
    // Two uppercase hex digits follow '%': a space becomes "%20", byte 0xE3 becomes "%E3". The
    // 4-byte buffer holds the three characters and the NUL.
    std::snprintf(escaped, sizeof escaped, "%%%02X", c);
    out += escaped;
  }
  return out;
}

std::string headerSafe(const std::string &value) {
  std::string out;
  for (const char ch : value)
    if (static_cast<unsigned char>(ch) >= 0x20 && static_cast<unsigned char>(ch) < 0x7F)
      out.push_back(ch);
  return out;
}

std::string userAgentText(const std::string &product, const MacInfo &mac) {
  return product + " AutoLauncher/" + textOrNull(mac.systemVersion) + "/" +
         textOrNull(mac.processorName);
}

SendInfo buildNewReport(MacInfo &mac, UsbDeviceInfo &device, const AppInfo &app) {
  putDefault(mac.hardwareUUID, kUnknownSerial);
  putDefault(device.productName, kDefaultProduct);
  putDefault(device.deviceVersion, kUnknownVersion);
  putDefault(device.productSerial, kUnknownSerial);
  // The release text is appver, and p01 joins product and release with '/', as in "LUMA-K90/1.23".
  // p02 and p03 are the application code and its start time.
  return SendInfo{*mac.hardwareUUID,
                  userAgentText(*device.productName, mac),
                  *device.deviceVersion,
                  *device.productName + "/" + *device.deviceVersion,
                  app.appId,
                  app.dateConnected};
}

SendInfo buildSavedReport(const MacInfo &mac, const UsbDeviceInfo &device, const SaveInfo &saved) {
  return SendInfo{mac.hardwareUUID.value_or(kUnknownSerial),
                  userAgentText(device.productName.value_or(kDefaultProduct), mac),
                  saved.deviceVersion,
                  saved.deviceSerial,
                  saved.appConnected,
                  saved.dateConnected};
}

std::string permissionUrl(const Endpoint &endpoint) {
  return "https://" + endpoint.host + "/appchk.php?site_id=" + endpoint.siteId;
}

std::string reportUrl(const Endpoint &endpoint, const SendInfo &report,
                      const std::string &localDate) {
  // Only the report values and localDate are encoded; host and site identifier go in as given.
  return "https://" + endpoint.host + "/dot.php?ktr_site=" + endpoint.siteId +
         "&ktr_uid=" + encodeQueryValue(report.uid) +
         "&__appver=" + encodeQueryValue(report.appver) + "&__ip=1" +
         "&localdate=" + encodeQueryValue(localDate) + "&ktr_url=driverPCMAC&action=appInfo" +
         "&p01=" + encodeQueryValue(report.p01) + "&p02=" + encodeQueryValue(report.p02) +
         "&p03=" + encodeQueryValue(report.p03);
}

}  // namespace luma::agent::usage
