/*
 * Sends each report through a fresh CommXdata. A new report goes to the offline slot when sending
 * is not permitted or fails, or when a time-out earlier in the round rules out trying. Replays of
 * the slot never save again, so a failed replay leaves the waiting report as it was.
 */
#include "agent/usage/usage_reporter.h"

#include "agent/usage/report_text.h"
#include "platform/log.h"

namespace luma::agent::usage {

UsageReporter::UsageReporter(TransportSettings transport, OfflineSlot slot, Clock clock)
    : transport_(std::move(transport)), slot_(std::move(slot)), clock_(std::move(clock)) {}

void UsageReporter::saveData(const SendInfo &report) {
  if (!slot_.save(report))
    platform::logLine("usage report could not be kept for later: " + report.p02);
}

int UsageReporter::sendData(MacInfo &mac, UsbDeviceInfo &device, const AppInfo &app) {
  const SendInfo report = buildNewReport(mac, device, app);
  // After a time-out earlier in this round, the report goes straight to the slot with no request.
  if (timedOutThisRound_) {
    saveData(report);
    return kNotPermitted;
  }
  CommXdata comm(transport_, clock_);
  comm.errorCallback([this](const SendInfo &failed) { saveData(failed); });
  int result = kNotPermitted;
  if (comm.canSend()) {
    result = comm.send(report);
  } else {
    saveData(report);
  }
  // Remembers whether this report's requests ran into a time-out, so later reports of the round
  // skip the network.
  timedOutThisRound_ = comm.timedOut();
  return result;
}

int UsageReporter::sendData(const MacInfo &mac, const UsbDeviceInfo &device,
                            const SaveInfo &saved) {
  CommXdata comm(transport_, clock_);
  if (!comm.canSend()) return kNotPermitted;
  return comm.send(buildSavedReport(mac, device, saved));
}

void UsageReporter::sendSavedInfo(const MacInfo &mac, const UsbDeviceInfo &device,
                                  bool djApplicationRunning) {
  if (djApplicationRunning) return;
  const auto saved = slot_.waiting();
  if (!saved) return;
  // Only kSent marks the slot; any other result leaves it waiting for the next replay.
  if (sendData(mac, device, *saved) == kSent) slot_.markSent();
}

}  // namespace luma::agent::usage
