// The records that usage reports are made of: the computer, the controller,
// one application start, one report on the wire and one saved report.
#pragma once

#include <optional>
#include <string>

namespace luma::agent::usage {

// The computer, described once at start-up. Empty fields were not collected.
struct MacInfo {
  std::optional<std::string> hardwareUUID;
  std::optional<std::string> processorName;
  std::optional<std::string> systemVersion;
};

// The controller, from its string descriptors and release number.
struct UsbDeviceInfo {
  std::optional<std::string> vendorName;
  std::optional<std::string> productName;
  std::optional<std::string> productSerial;  // collected, never sent
  std::optional<std::string> deviceVersion;  // "%d.%d%d" of the release
};

// One DJ application seen starting.
struct AppInfo {
  std::string appId;
  std::string dateConnected;  // "%Y/%m/%d-%H:%M:%S(%z)"
};

// One report as it goes to the endpoint.
struct SendInfo {
  std::string uid;        // query key "ktr_uid"
  std::string userAgent;  // HTTP User-Agent of the report request
  std::string appver;     // query key "__appver"
  std::string p01;        // "product/version"
  std::string p02;        // application code
  std::string p03;        // time the application was seen starting
};

// A report read back from the offline slot.
struct SaveInfo {
  std::string deviceVersion;
  std::string deviceSerial;
  std::string appConnected;
  std::string dateConnected;
};

// Text a missing field gives inside a formatted value.
inline constexpr const char *kNullText = "(null)";

inline std::string textOrNull(const std::optional<std::string> &value) {
  return value ? *value : std::string(kNullText);
}

}  // namespace luma::agent::usage
