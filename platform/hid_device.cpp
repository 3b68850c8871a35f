#include "platform/hid_device.h"

#include <hidapi/hidapi.h>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

namespace luma::platform {
namespace {

// A read waits at most this long, so the reader notices a stop request.
constexpr int kReadTimeoutMs = 100;
// Larger than any report, so that the true length of a long one is seen.
constexpr size_t kReadBufferSize = 1024;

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

// The device is opened twice: the reader thread alone uses the read handle,
// the senders share the write handle under a mutex. hidapi keeps per-handle
// error state that must not be touched by two threads at once, and a read
// blocks for up to its time-out, which must not hold up a write.
class HidapiDevice final : public HidDevice {
 public:
  HidapiDevice(std::string path, hid_device *writeHandle, hid_device *readHandle)
      : path_(std::move(path)), writeHandle_(writeHandle), readHandle_(readHandle) {}
  ~HidapiDevice() override { close(); }

  void startReader(ReportSink sink) {
    reader_ = std::thread(&HidapiDevice::readLoop, this, std::move(sink));
  }

  const std::string &path() const override { return path_; }

  bool write(std::span<const uint8_t> bytes) override {
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (writeHandle_ == nullptr) return false;
    const int written = hid_write(writeHandle_, bytes.data(), bytes.size());
    return written == static_cast<int>(bytes.size());
  }

  void close() override {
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

 private:
  void readLoop(ReportSink sink) {
    std::array<uint8_t, kReadBufferSize> buffer{};
    while (!stop_) {
      const int n = hid_read_timeout(readHandle_, buffer.data(), buffer.size(), kReadTimeoutMs);
      if (n < 0) return;  // the device went away
      if (n > 0) {
        sink(id(), std::vector<uint8_t>(buffer.begin(), buffer.begin() + n));
      }
    }
  }

  const std::string path_;
  std::mutex writeMutex_;
  hid_device *writeHandle_;
  hid_device *readHandle_;  // the reader thread's alone until it has stopped
  std::atomic<bool> stop_{false};
  std::thread reader_;
  std::once_flag closed_;
};

}  // namespace

bool initHidAccess() {
  return hid_init() == 0;
}

std::shared_ptr<HidDevice> openHidDevice(const std::string &path, HidDevice::ReportSink sink,
                                         std::string *error) {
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
  auto device = std::make_shared<HidapiDevice>(path, writeHandle, readHandle);
  device->startReader(std::move(sink));
  return device;
}

}  // namespace luma::platform
