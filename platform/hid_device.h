// Access to one HID device through its hidraw node (hidapi): output reports
// written by any thread, input reports read by a reader thread of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace luma::platform {

class HidDevice {
 public:
  // Receives each input report whole, on the reader thread, with the id()
  // of the device it came from.
  using ReportSink = std::function<void(const void *sender, std::vector<uint8_t> report)>;

  virtual ~HidDevice() = default;

  virtual const std::string &path() const = 0;
  // Identifies the device in log lines.
  const void *id() const { return this; }

  // Writes `bytes` as one report (the first byte is the report ID).
  // False when the write failed or the device is closed.
  virtual bool write(std::span<const uint8_t> bytes) = 0;

  // Stops the reader and closes the device. Waits for a write in progress;
  // later writes fail. Safe to call more than once; not on the reader thread.
  virtual void close() = 0;
};

// Prepares HID access for the process; false when it is not available.
bool initHidAccess();

// Opens the hidraw node at `path` and starts its reader. Null (and a message
// in `error`) when the device cannot be opened.
std::shared_ptr<HidDevice> openHidDevice(const std::string &path, HidDevice::ReportSink sink,
                                         std::string *error);

}  // namespace luma::platform
