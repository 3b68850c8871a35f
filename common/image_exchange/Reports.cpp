/*
 * Builds the fixed-size HID reports of the picture exchange and the packet arithmetic behind them:
 * a picture is split into a first data report, which also carries the picture's size, and further
 * reports of kPacketBytes each. Every report starts zeroed with its code in byte 1, and multi-byte
 * fields are written low byte first.
 */
#include "common/image_exchange/Reports.h"

#include <algorithm>

namespace luma::imagetool {
namespace {

// Writes the low 24 bits of size, low byte first; any higher bits are dropped.
void putSize24(Report &report, std::size_t at, std::uint64_t size) {
  report[at] = static_cast<std::uint8_t>(size & 0xFF);
  report[at + 1] = static_cast<std::uint8_t>((size >> 8) & 0xFF);
  report[at + 2] = static_cast<std::uint8_t>((size >> 16) & 0xFF);
}

void putWord16(Report &report, std::size_t at, std::size_t value) {
  report[at] = static_cast<std::uint8_t>(value & 0xFF);
  report[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

Report withCode(std::uint8_t c) {
  Report report{};
  report[1] = c;
  return report;
}

}  // namespace

// A picture smaller than the first payload, an empty one included, needs one report, and so does
// one of exactly kFirstPacketBytes; the remainder is divided by kPacketBytes rounding up, so
// kFirstPacketBytes + 1 bytes give 2 reports.
std::size_t packetCount(std::uint64_t imageSize) {
  if (imageSize < kFirstPacketBytes) return 1;
  return 1 + static_cast<std::size_t>((imageSize - kFirstPacketBytes + kPacketBytes - 1) /
                                      kPacketBytes);
}

std::size_t lastPacketBytes(std::uint64_t imageSize) {
  const std::size_t count = packetCount(imageSize);
  if (count == 1) return static_cast<std::size_t>(imageSize);
  return static_cast<std::size_t>(imageSize - (kPacketBytes * count - 61));
}

Report transferStartReport(std::uint64_t imageSize) {
  Report report = withCode(code::kStart);
  report[2] = 0x01;
  putSize24(report, 3, imageSize);
  return report;
}

Report deleteStartReport() {
  return withCode(code::kStart);
}

Report deleteCommitReport() {
  return withCode(code::kDeleteCommit);
}

Report dataReport(std::span<const std::uint8_t> image, std::uint64_t imageSize,
                  std::size_t packetNumber) {
  Report report = withCode(code::kData);
  putWord16(report, 2, packetNumber);
  putWord16(report, 4, packetCount(imageSize));
  std::size_t payloadAt = 6;
  std::size_t payloadBytes = kPacketBytes;
  std::uint64_t offset = 0;
  // Packet numbers 0 and 1 both build the first report; packet n from 2 on starts after the first
  // payload and n - 2 full packets, so packet 3 starts at kFirstPacketBytes + kPacketBytes.
  if (packetNumber <= 1) {
    putSize24(report, 6, imageSize);
    payloadAt = 9;
    payloadBytes = kFirstPacketBytes;
  } else {
    offset = kFirstPacketBytes + kPacketBytes * (packetNumber - 2);
  }
  const std::uint64_t end = std::min<std::uint64_t>(imageSize, image.size());
  if (offset < end) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(payloadBytes, end - offset));
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(offset), n,
                report.begin() + static_cast<std::ptrdiff_t>(payloadAt));
  }
  return report;
}

}  // namespace luma::imagetool
