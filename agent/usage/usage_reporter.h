// Sends usage reports, keeping the one that could not be sent in the
// offline slot, and replays that slot later.
#pragma once

#include "agent/usage/comm_xdata.h"
#include "agent/usage/offline_slot.h"
#include "agent/usage/usage_types.h"

namespace luma::agent::usage {

// Results of sendData.
inline constexpr int kSent = 0;
inline constexpr int kSendFailed = 1;
inline constexpr int kNotPermitted = -1;

class UsageReporter {
 public:
  UsageReporter(TransportSettings transport, OfflineSlot slot, Clock clock = systemNow);

  // A new report: kSent, kSendFailed or kNotPermitted; the latter two keep
  // it in the slot. Defaults for missing fields go into the records.
  int sendData(MacInfo &mac, UsbDeviceInfo &device, const AppInfo &app);

  // The saved report again. Nothing is saved when it fails.
  int sendData(const MacInfo &mac, const UsbDeviceInfo &device, const SaveInfo &saved);

  // Sends the waiting report and marks it sent on success. Does nothing
  // while a DJ application runs or when nothing waits.
  void sendSavedInfo(const MacInfo &mac, const UsbDeviceInfo &device, bool djApplicationRunning);

  // Starts a collection round. Once a request of a round ran into its
  // time-out, later reports of that round go to the slot at once, so that a
  // silent endpoint blocks the caller for one report's requests, not for
  // every report's. Failures that come at once (refused, no route, bad
  // certificate) cost no time and do not stop the others.
  void startRound() { timedOutThisRound_ = false; }

  void saveData(const SendInfo &report);

 private:
  TransportSettings transport_;
  OfflineSlot slot_;
  Clock clock_;
  bool timedOutThisRound_ = false;
};

}  // namespace luma::agent::usage
