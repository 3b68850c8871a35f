// One opened controller on hidapi: output reports written by any thread,
// input reports read by a reader thread of its own.
//
// The device is opened twice: the reader thread alone uses the read handle,
// the senders share the write handle under a mutex. hidapi keeps per-handle
// error state that must not be touched by two threads at once, and a read
// blocks for up to its time-out, which must not hold up a write.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

struct hid_device_;

namespace luma::imagetool {

class HidReportChannel {
 public:
  // Receives each input report whole, on the reader thread, with the id()
  // of the channel it came from.
  using ReportSink =
      std::function<void(const void *sender, std::vector<uint8_t> report)>;

  // Opens the hidraw node at `path` and starts the reader. Null (and a
  // message in `error`) when the device cannot be opened.
  static std::shared_ptr<HidReportChannel> open(const std::string &path,
                                                ReportSink sink,
                                                std::string *error);
  ~HidReportChannel();
  HidReportChannel(const HidReportChannel &) = delete;
  HidReportChannel &operator=(const HidReportChannel &) = delete;

  const std::string &path() const { return path_; }
  // Identifies the device in log lines.
  const void *id() const { return this; }

  // Writes `bytes` as one report (the first byte is the report ID).
  // False when the write failed or the channel is closed.
  bool write(std::span<const uint8_t> bytes);

  // Stops the reader and closes the device. Waits for a write in progress;
  // later writes fail. Safe to call more than once; not on the reader thread.
  void close();

 private:
  HidReportChannel(std::string path, hid_device_ *writeHandle,
                   hid_device_ *readHandle);
  void readLoop(ReportSink sink);

  const std::string path_;
  std::mutex writeMutex_;
  hid_device_ *writeHandle_;
  hid_device_ *readHandle_;  // the reader thread's alone until it has stopped
  std::atomic<bool> stop_{false};
  std::thread reader_;
  std::once_flag closed_;
};

}  // namespace luma::imagetool
