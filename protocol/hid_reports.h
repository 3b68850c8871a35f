// The picture exchange over HID: 64-byte reports, their leading codes and
// the sizes of the picture packets they carry.
#pragma once

#include <cstddef>
#include <cstdint>

namespace luma::protocol::hid {

inline constexpr std::size_t kReportSize = 64;
// Largest encoded picture the controller stores.
inline constexpr std::size_t kMaxImageBytes = 173056;
// Picture bytes in the first data report and in every later one.
inline constexpr std::size_t kFirstPacketBytes = 55;
inline constexpr std::size_t kPacketBytes = 58;

// Byte 0 of a report.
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

}  // namespace luma::protocol::hid
