// What usage reports describe: the computer, the connected controller, and
// the DJ applications seen starting during the current connection.
#pragma once

#include <functional>

#include "agent/usage/computer_info.h"
#include "agent/usage/controller_strings.h"
#include "agent/usage/dj_applications.h"
#include "agent/usage/report_text.h"
#include "agent/usage/usage_types.h"

namespace luma::agent::usage {

class DataCollector {
 public:
  // Receives one report per application start; answers sendData's result.
  using ReportSink = std::function<int(MacInfo &, UsbDeviceInfo &, const AppInfo &)>;

  DataCollector(ProcessScanner scanner, Clock clock);

  int collectMacInfo(const ComputerQueries &queries, const FirstLineReader &reader);
  void setUsbDeviceInfo(platform::UsbDevice &device) { strings_.refresh(device); }
  int collectDeviceInfo() { return strings_.fill(usbDevInfo_); }

  // Reports every application that runs now and had not been seen running
  // during this connection, in table order, all with the same time text.
  void collectAppInfo(const ReportSink &report);

  // Forgets which applications were seen, so each is reported again during
  // the next connection.
  void clearSeenApplications() { appStatus_ = {}; }

  AppExecStatus runningApplications() const;

  MacInfo &macInfo() { return macInfo_; }
  UsbDeviceInfo &usbDeviceInfo() { return usbDevInfo_; }

 private:
  ProcessScanner scanner_;
  Clock clock_;
  MacInfo macInfo_;
  UsbDeviceInfo usbDevInfo_;
  ControllerStrings strings_;
  AppExecStatus appStatus_{};
};

}  // namespace luma::agent::usage
