// Feeds the emulated controller's HID peer with arbitrary output reports.
// The first byte chooses how the rest is used: even, as a stream of 65-byte
// writes; odd, as a picture sent in well-formed reports (so that the JPEG
// check sees arbitrary data). The peer must answer at most two reports per
// write and keep only pictures that decode as 240 x 240.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "emulator/model/hid_peer.h"

using luma::emulator::HidPeer;
using luma::emulator::HidReport;
using luma::emulator::kHidReportSize;

namespace {

void check(const HidPeer &peer, const luma::emulator::HidPeerAnswer &answer) {
  if (answer.replies.size() > 2) std::abort();
  const auto stored = peer.storedPicture();
  if (stored && !luma::emulator::decodesAs240x240Jpeg(*stored)) std::abort();
}

void sendStream(HidPeer &peer, std::span<const uint8_t> data) {
  const size_t write = kHidReportSize + 1;
  for (size_t at = 0; at < data.size(); at += write) {
    check(peer, peer.receive(data.subspan(at, std::min(write, data.size() - at))));
  }
}

void put(HidReport &r, size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) r[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void sendPicture(HidPeer &peer, std::span<const uint8_t> picture) {
  const auto size = static_cast<uint32_t>(picture.size());
  HidReport start = luma::emulator::makeHidReport(luma::emulator::hid_code::kStart);
  start[2] = 1;
  put(start, 3, size, 3);
  check(peer, peer.receive(start));
  const uint32_t count = luma::emulator::hidPacketCount(size);
  size_t offset = 0;
  for (uint32_t number = 1; number <= count; ++number) {
    HidReport r = luma::emulator::makeHidReport(luma::emulator::hid_code::kData);
    put(r, 2, number, 2);
    put(r, 4, count, 2);
    size_t at = 6;
    if (number == 1) {
      put(r, 6, size, 3);
      at = 9;
    }
    while (at < r.size() && offset < picture.size()) r[at++] = picture[offset++];
    check(peer, peer.receive(r));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  HidPeer peer;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  if (data[0] % 2 == 0) {
    sendStream(peer, rest);
  } else if (rest.size() <= 173056) {
    sendPicture(peer, rest);
  }
  return 0;
}
