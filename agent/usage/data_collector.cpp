/*
 * Keeps the computer and controller records that reports are built from, and turns each new
 * application start into one call of a report sink. appStatus_, shared by collectAppInfo and
 * clearSeenApplications, decides which starts count as new.
 */
#include "agent/usage/data_collector.h"

namespace luma::agent::usage {

DataCollector::DataCollector(ProcessScanner scanner, Clock clock)
    : scanner_(std::move(scanner)), clock_(std::move(clock)) {}

int DataCollector::collectMacInfo(const ComputerQueries &queries, const FirstLineReader &reader) {
  return usage::collectMacInfo(macInfo_, queries, reader);
}

AppExecStatus DataCollector::runningApplications() const {
  AppExecStatus status{};
  markRunningApplications(scanner_(), status);
  return status;
}

void DataCollector::collectAppInfo(const ReportSink &report) {
  const std::string now = localTimeText(kStartDateFormat, clock_());
  const AppExecStatus running = runningApplications();
  const auto &table = djApplications();
  for (size_t i = 0; i < kDjApplicationCount; ++i) {
    // Nothing is reported for an application whose state did not change. One that stopped is set
    // back to false, so if it starts again during the same connection it is reported again.
    if (running[i] == appStatus_[i]) continue;
    if (running[i]) report(macInfo_, usbDevInfo_, AppInfo{table[i].code, now});
    appStatus_[i] = running[i];
  }
}

}  // namespace luma::agent::usage
