// Pictures and tool-side reports for the HID tests.
#pragma once

#include <cstdint>
#include <vector>

#include "emulator/model/hid_peer.h"

namespace luma::test {

// A JPEG of the given size: a colour gradient, so it is not trivially small.
std::vector<uint8_t> encodeJpeg(int width, int height, int quality = 90);

// The reports the image tool sends, built here from the wire format.
emulator::HidReport startTransferReport(uint32_t size);
emulator::HidReport startDeleteReport();
emulator::HidReport deleteCommitReport();
// Every data report for `picture`, packet 1 first.
std::vector<emulator::HidReport> dataReports(const std::vector<uint8_t> &picture);

// The report as hidapi writes it: report ID 0, then the 64 bytes.
std::vector<uint8_t> withReportId(const emulator::HidReport &report);

}  // namespace luma::test
