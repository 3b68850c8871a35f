// The HID reports of the picture exchange (protocol/hid_reports.h) and
// their arithmetic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/hid_reports.h"

namespace luma::imagetool {

using protocol::hid::kFirstPacketBytes;
using protocol::hid::kMaxImageBytes;
using protocol::hid::kPacketBytes;
using protocol::hid::kReportSize;
namespace code = protocol::hid::code;

using Report = std::array<std::uint8_t, kReportSize>;

// Number of data reports for a picture of imageSize bytes.
std::size_t packetCount(std::uint64_t imageSize);
// Picture bytes carried by the last data report.
std::size_t lastPacketBytes(std::uint64_t imageSize);

Report transferStartReport(std::uint64_t imageSize);
Report deleteStartReport();
Report deleteCommitReport();
// Data report number packetNumber (1-based) of the picture whose first
// imageSize bytes are in image. Bytes past imageSize or past the end of image
// are sent as zero.
Report dataReport(std::span<const std::uint8_t> image, std::uint64_t imageSize,
                  std::size_t packetNumber);

}  // namespace luma::imagetool
