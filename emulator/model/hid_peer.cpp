/*
 * Plays the controller in the HID picture exchange as a state machine over Phase. receive() logs
 * each write, strips an optional report ID and dispatches on the code byte to start, data or
 * commit. Replies go into an HidPeerAnswer for the caller to deliver. A picture start opens
 * transfer_, data reports fill it until the expected count, and then finishTransfer checks order,
 * size and JPEG decoding. HidPeerControls change the acknowledgements, the result pair and an
 * unplug point. Public methods take mutex_, and the private steps run under the lock that receive
 * holds.
 */
#include "emulator/model/hid_peer.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>

namespace luma::emulator {
namespace {

constexpr size_t kCodeByte = 1;

// Report fields are little-endian.
uint32_t le16(const HidReport &r, size_t at) {
  return r[at] | (uint32_t{r[at + 1]} << 8);
}

uint32_t le24(const HidReport &r, size_t at) {
  return le16(r, at) | (uint32_t{r[at + 2]} << 16);
}

// libjpeg reports fatal errors through error_exit, which must not return.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf escape;
};

// Jumps back to the setjmp in decodesAsSquareJpeg, since libjpeg must not continue after a fatal
// error.
void leaveDecoder(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->escape, 1);
}

// Silences printing only; libjpeg still counts warnings in num_warnings, which the decoder checks.
void ignoreMessage(j_common_ptr) {}

// Decodes every scan line of a picture whose header claims `side` x `side`
// pixels; any other size is refused before decoding, so that a small file
// claiming a huge picture costs nothing. Warnings (corrupt or truncated
// data) count as failures too.
bool decodesAsSquareJpeg(std::span<const uint8_t> jpeg, unsigned side) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = leaveDecoder;
  errors.manager.output_message = ignoreMessage;
  // A nonzero return means leaveDecoder jumped here from inside libjpeg.
  if (setjmp(errors.escape) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // Refused before jpeg_start_decompress, so no pixel memory is allocated for a wrong size.
  if (info.image_width != side || info.image_height != side) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  // Allocated by libjpeg, so that a jump out of the decoder leaks nothing.
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * info.output_components, 1);
  while (info.output_scanline < info.output_height) {
    jpeg_read_scanlines(&info, row, 1);
  }
  jpeg_finish_decompress(&info);
  const bool sized = info.output_width == side && info.output_height == side;
  const bool clean = errors.manager.num_warnings == 0;
  jpeg_destroy_decompress(&info);
  return sized && clean;
}

}  // namespace

uint32_t hidPacketCount(uint32_t size) {
  // The first report carries 55 bytes and each later one 58. Sizes 0 to 55 take one report, 56
  // takes 2 (1 + 58/58), 113 takes 2 and 114 takes 3.
  if (size < kFirstPacketPayload) return 1;
  return 1 +
         static_cast<uint32_t>((size - kFirstPacketPayload + kPacketPayload - 1) / kPacketPayload);
}

bool decodesAs240x240Jpeg(std::span<const uint8_t> jpeg) {
  // An empty span is refused before libjpeg sees it.
  if (jpeg.empty()) return false;
  return decodesAsSquareJpeg(jpeg, kPictureSide);
}

HidReport makeHidReport(uint8_t code) {
  HidReport report{};
  report[kCodeByte] = code;
  return report;
}

HidPeerAnswer HidPeer::receive(std::span<const uint8_t> written) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Logged before any check, so malformed writes appear in receivedReports too.
  log_.emplace_back(written.begin(), written.end());
  HidPeerAnswer answer;
  // A 65-byte write with a leading zero is report ID 0 plus the report. Any other length except 64
  // is ignored after logging.
  if (written.size() == kHidReportSize + 1 && written[0] == 0) {
    written = written.subspan(1);  // report ID 0
  }
  if (written.size() != kHidReportSize) return answer;
  HidReport report{};
  std::copy(written.begin(), written.end(), report.begin());
  switch (report[kCodeByte]) {
    case hid_code::kStart:
      start(report, answer);
      break;
    case hid_code::kData:
      data(report, answer);
      break;
    case hid_code::kDeleteCommit:
      commit(answer);
      break;
    default:
      break;
  }
  return answer;
}

void HidPeer::start(const HidReport &report, HidPeerAnswer &answer) {
  // Byte 2 equal to 1 starts a picture; any other value is taken as a delete. A new picture start
  // discards any half-received transfer.
  if (report[2] == 0x01) {
    transfer_ = Transfer{};
    transfer_.announcedSize = le24(report, 3);
    transfer_.expectedPackets = hidPacketCount(transfer_.announcedSize);
    phase_ = Phase::ReceivingPicture;
  } else {
    phase_ = Phase::AwaitingCommit;
  }
  acknowledge(answer);
}

void HidPeer::data(const HidReport &report, HidPeerAnswer &answer) {
  if (phase_ != Phase::ReceivingPicture) return;
  Transfer &t = transfer_;
  const uint32_t number = le16(report, 2);
  const uint32_t count = le16(report, 4);
  // A wrong number or count only marks the transfer as damaged. The bytes are still kept and
  // counted, so it still ends after expectedPackets reports, with a negative result.
  if (number != t.packetsReceived + 1 || count != t.expectedPackets) {
    t.intact = false;
  }
  size_t payloadAt = 6;
  // The first report repeats the size in bytes 6-8, leaving 64 - 9 = 55 payload bytes; later ones
  // have 64 - 6 = 58.
  if (number == 1) {
    if (le24(report, 6) != t.announcedSize) t.intact = false;
    payloadAt = 9;
  }
  t.bytes.insert(t.bytes.end(), report.begin() + payloadAt, report.end());
  ++t.packetsReceived;
  // Checked before completion, so an unplug at the last report sends no results. The phase goes to
  // Idle and later data reports are ignored.
  if (controls_.unplugAtDataReport == t.packetsReceived) {
    phase_ = Phase::Idle;
    answer.unplug = true;
    return;
  }
  if (t.packetsReceived == t.expectedPackets) finishTransfer(answer);
}

void HidPeer::finishTransfer(HidPeerAnswer &answer) {
  phase_ = Phase::Idle;
  // The last report's padding is cut off at the announced size.
  std::vector<uint8_t> picture(
      transfer_.bytes.begin(),
      transfer_.bytes.begin() + std::min<size_t>(transfer_.announcedSize, transfer_.bytes.size()));
  const bool positive = transfer_.intact && decodesAs240x240Jpeg(picture);
  results(positive, hid_code::kTransferOk, hid_code::kTransferFailed, answer);
  // Only Decide mode changes the stored picture; the other modes send their fixed pair and keep it
  // as it was.
  if (positive && controls_.results == HidPeerControls::Results::Decide) {
    stored_ = std::move(picture);
  }
  transfer_ = Transfer{};
}

void HidPeer::commit(HidPeerAnswer &answer) {
  // A commit without a preceding delete start gets no answer.
  if (phase_ != Phase::AwaitingCommit) return;
  phase_ = Phase::Idle;
  results(true, hid_code::kDeleteOk, hid_code::kDeleteFailed, answer);
  if (controls_.results == HidPeerControls::Results::Decide) stored_.reset();
}

void HidPeer::acknowledge(HidPeerAnswer &answer) const {
  // Values outside 0-2 are clamped, so at most two acknowledgements are sent.
  for (int i = 0; i < std::clamp(controls_.acknowledgements, 0, 2); ++i) {
    answer.replies.push_back(makeHidReport(hid_code::kAcknowledge));
  }
}

void HidPeer::results(bool positive, uint8_t ok, uint8_t failed, HidPeerAnswer &answer) const {
  using Results = HidPeerControls::Results;
  const uint8_t decided = positive ? ok : failed;
  uint8_t first = decided;
  uint8_t second = decided;
  // Decide sends the same code twice, the Negative modes send a mixed pair whatever the checks
  // said, and None sends nothing.
  switch (controls_.results) {
    case Results::Decide:
      break;
    case Results::NegativeFirst:
      first = failed;
      second = ok;
      break;
    case Results::NegativeSecond:
      first = ok;
      second = failed;
      break;
    case Results::None:
      return;
  }
  answer.replies.push_back(makeHidReport(first));
  answer.replies.push_back(makeHidReport(second));
}

void HidPeer::setControls(const HidPeerControls &controls) {
  std::lock_guard<std::mutex> lock(mutex_);
  controls_ = controls;
}

HidPeerControls HidPeer::controls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return controls_;
}

HidPeer::Phase HidPeer::phase() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return phase_;
}

std::optional<std::vector<uint8_t>> HidPeer::storedPicture() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return stored_;
}

void HidPeer::setStoredPicture(std::optional<std::vector<uint8_t>> picture) {
  std::lock_guard<std::mutex> lock(mutex_);
  stored_ = std::move(picture);
}

std::vector<std::vector<uint8_t>> HidPeer::receivedReports() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

void HidPeer::clearLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.clear();
}

}  // namespace luma::emulator
