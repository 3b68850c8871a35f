/*
 * Opens one hidraw device twice through hidapi, hands each input report to a sink from a dedicated
 * reader thread, and serialises writes on the other handle. open() builds the channel and only
 * then starts readLoop on its raw pointer. close() runs once through a once_flag: it sets the stop
 * flag, joins the reader, closes the read handle, and then closes the write handle under the write
 * mutex so that a write in progress finishes first.
 */
#include "HidReportChannel.h"

#include <hidapi/hidapi.h>

#include <array>

namespace luma::imagetool {
namespace {

// A read waits at most this long, so the reader notices a stop request.
constexpr int kReadTimeoutMs = 100;
// Larger than any report, so that the true length of a long one is seen.
constexpr size_t kReadBufferSize = 1024;

// Builds the message from hidapi's wide-character error text, keeping ASCII characters and turning
// every other one into '?'.
std::string describeError(hid_device *device, const std::string &path) {
  const wchar_t *text = hid_error(device);
  std::string message = "cannot open " + path;
  if (text != nullptr) {
    message += ": ";
    for (const wchar_t *c = text; *c != 0; ++c) {
      message += (*c < 0x80) ? static_cast<char>(*c) : '?';
    }
  }
  return message;
}

}  // namespace

std::shared_ptr<HidReportChannel> HidReportChannel::open(
    const std::string &path, ReportSink sink, std::string *error) {
  hid_device *writeHandle = hid_open_path(path.c_str());
  if (writeHandle == nullptr) {
    if (error != nullptr) *error = describeError(nullptr, path);
    return nullptr;
  }
  hid_device *readHandle = hid_open_path(path.c_str());
  if (readHandle == nullptr) {
    if (error != nullptr) *error = describeError(nullptr, path);
    hid_close(writeHandle);
    return nullptr;
  }
  // The constructor is private, so make_shared cannot reach it. The thread gets a raw pointer
  // because the destructor's close() joins the thread before the object goes.
  std::shared_ptr<HidReportChannel> channel(
      new HidReportChannel(path, writeHandle, readHandle));
  channel->reader_ = std::thread(&HidReportChannel::readLoop, channel.get(),
                                 std::move(sink));
  return channel;
}

HidReportChannel::HidReportChannel(std::string path, hid_device *writeHandle,
                                   hid_device *readHandle)
    : path_(std::move(path)),
      writeHandle_(writeHandle),
      readHandle_(readHandle) {}

HidReportChannel::~HidReportChannel() { close(); }

bool HidReportChannel::write(std::span<const uint8_t> bytes) {
  std::lock_guard<std::mutex> lock(writeMutex_);
  if (writeHandle_ == nullptr) return false;
  const int written = hid_write(writeHandle_, bytes.data(), bytes.size());
  return written == static_cast<int>(bytes.size());
}

void HidReportChannel::close() {
  std::call_once(closed_, [this] {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    hid_close(readHandle_);
    readHandle_ = nullptr;
    std::lock_guard<std::mutex> lock(writeMutex_);
    hid_close(writeHandle_);
    writeHandle_ = nullptr;
  });
}

void HidReportChannel::readLoop(ReportSink sink) {
  std::array<uint8_t, kReadBufferSize> buffer{};
  while (!stop_) {
    // With nothing to read, the 100 ms time-out returns 0, so stop_ is checked again at least that
    // often.
    const int n = hid_read_timeout(readHandle_, buffer.data(), buffer.size(),
                                   kReadTimeoutMs);
    if (n < 0) return;  // the device went away
    if (n > 0) {
      sink(id(), std::vector<uint8_t>(buffer.begin(), buffer.begin() + n));
    }
  }
}

}  // namespace luma::imagetool
