// The controller's side of the picture exchange over its HID interface.
//
// Every report is 64 bytes: byte 0 is 0x00, byte 1 the code. The tool
// announces a picture (start, byte 2 = 1, bytes 3-5 its size), the peer
// acknowledges twice, takes the numbered data reports, and answers with two
// result reports: positive when every packet arrived in order with the
// announced size and the picture decodes as a 240 x 240 JPEG, which it then
// keeps. A delete (start, byte 2 = 0) is acknowledged twice and, after the
// commit report, answered with two results.
//
// Pure logic, thread-safe; the hidraw node (hid_peer_testbed.h) carries the
// reports to and from it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace luma::emulator {

inline constexpr size_t kHidReportSize = 64;
using HidReport = std::array<uint8_t, kHidReportSize>;

namespace hid_code {
inline constexpr uint8_t kStart = 0xD0;
inline constexpr uint8_t kData = 0xD1;
inline constexpr uint8_t kDeleteCommit = 0xD7;
inline constexpr uint8_t kAcknowledge = 0xD8;
inline constexpr uint8_t kTransferOk = 0xDC;
inline constexpr uint8_t kTransferFailed = 0xDD;
inline constexpr uint8_t kDeleteOk = 0xDE;
inline constexpr uint8_t kDeleteFailed = 0xDF;
}  // namespace hid_code

// Picture bytes in the first data report and in each later one.
inline constexpr size_t kFirstPacketPayload = 55;
inline constexpr size_t kPacketPayload = 58;
inline constexpr int kPictureSide = 240;

// Number of data reports that carry a picture of `size` bytes.
uint32_t hidPacketCount(uint32_t size);

// True when `jpeg` decodes without error as a 240 x 240 picture.
bool decodesAs240x240Jpeg(std::span<const uint8_t> jpeg);

// How the peer misbehaves when told to.
struct HidPeerControls {
  enum class Results {
    Decide,          // both positive or both negative, by the checks
    NegativeFirst,   // negative, then positive
    NegativeSecond,  // positive, then negative
    None,            // no result reports at all
  };
  // Acknowledgements sent for each start report (0, 1 or 2).
  int acknowledgements = 2;
  Results results = Results::Decide;
  // Each output report is accepted only after this long (a slow controller).
  std::chrono::milliseconds writeDelay{0};
  // Each answer becomes readable only this long after its cause.
  std::chrono::milliseconds replyDelay{0};
  // When set, the controller is pulled out as the n-th data report of a
  // transfer arrives (1 = at the first one).
  std::optional<uint32_t> unplugAtDataReport;
};

// What the peer does with one output report.
struct HidPeerAnswer {
  std::vector<HidReport> replies;
  bool unplug = false;
};

class HidPeer {
 public:
  enum class Phase { Idle, ReceivingPicture, AwaitingCommit };

  // Takes one output report as written to the hidraw node: the report ID 0
  // followed by the 64-byte report, or the report alone.
  HidPeerAnswer receive(std::span<const uint8_t> written);

  void setControls(const HidPeerControls &controls);
  HidPeerControls controls() const;

  Phase phase() const;
  // The picture the controller keeps, if any.
  std::optional<std::vector<uint8_t>> storedPicture() const;
  void setStoredPicture(std::optional<std::vector<uint8_t>> picture);
  // Every output report received, as written, oldest first.
  std::vector<std::vector<uint8_t>> receivedReports() const;
  void clearLog();

 private:
  struct Transfer {
    uint32_t announcedSize = 0;
    uint32_t expectedPackets = 0;
    uint32_t packetsReceived = 0;
    bool intact = true;
    std::vector<uint8_t> bytes;
  };

  void start(const HidReport &report, HidPeerAnswer &answer);
  void data(const HidReport &report, HidPeerAnswer &answer);
  void commit(HidPeerAnswer &answer);
  void finishTransfer(HidPeerAnswer &answer);
  void acknowledge(HidPeerAnswer &answer) const;
  void results(bool positive, uint8_t ok, uint8_t failed, HidPeerAnswer &answer) const;

  mutable std::mutex mutex_;
  HidPeerControls controls_;
  Phase phase_ = Phase::Idle;
  Transfer transfer_;
  std::optional<std::vector<uint8_t>> stored_;
  std::vector<std::vector<uint8_t>> log_;
};

// A report with the given code and the rest zero, for answers and tests.
HidReport makeHidReport(uint8_t code);

}  // namespace luma::emulator
