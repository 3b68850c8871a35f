// The 64-byte HID reports of the picture exchange and their arithmetic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace luma::imagetool {

inline constexpr std::size_t kReportSize = 64;
// Largest encoded picture the controller stores.
inline constexpr std::size_t kMaxImageBytes = 173056;
inline constexpr std::size_t kFirstPacketBytes = 55;
inline constexpr std::size_t kPacketBytes = 58;

using Report = std::array<std::uint8_t, kReportSize>;

namespace code {
inline constexpr std::uint8_t kStart = 0xD0;
inline constexpr std::uint8_t kData = 0xD1;
inline constexpr std::uint8_t kDeleteCommit = 0xD7;
inline constexpr std::uint8_t kAck = 0xD8;
inline constexpr std::uint8_t kTransferOk = 0xDC;
inline constexpr std::uint8_t kTransferFailed = 0xDD;
inline constexpr std::uint8_t kDeleteOk = 0xDE;
inline constexpr std::uint8_t kDeleteFailed = 0xDF;
}  // namespace code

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
