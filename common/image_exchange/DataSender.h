// The data part of a transfer: every data report of the prepared picture,
// back to back, for as long as the exchange stays in SendingData.
#pragma once

#include <functional>

#include "common/image_exchange/Command.h"
#include "common/image_exchange/Reports.h"

namespace luma::imagetool {

class ReportSender {
 public:
  virtual ~ReportSender() = default;
  virtual void sendReport(const Report &report) = 0;
};

// Sends the data reports; returns the number sent. Stops after the current
// packet when the exchange was ended meanwhile or shouldStop answers true.
// Just before the last report the state becomes DataSent (or
// TransferResultPending after an early result), only while it is still
// SendingData.
std::size_t sendImageData(Command &command, ReportSender &sender,
                          const std::function<bool()> &shouldStop);

}  // namespace luma::imagetool
