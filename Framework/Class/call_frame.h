// The frame every exported setting function goes through:
//
//   1 validate   2 convert   3 lock   4 device step   5 file step
//   6 notify     7 unlock    8 result
//
// An exported function validates its arguments (102 on failure, before any
// side effect), converts user-facing indexes into device words through its
// tables, and hands the rest to runCallFrame(). The frame takes the
// settings lock, runs the device step, stores the keys, posts the
// notification and releases the lock on every path. The call walks the bus
// once: its steps count and open the controllers of that walk.
//
// The device step is built with one of the step factories below; each is
// one of the transport forms of the library:
//
//   Broadcast write setter (deck settings, output level, routing):
//
//     if (pid != VLT_PRODUCT_ID || index > 1) return VLT_RESULT_INVALID_ARGUMENT;
//     return runCallFrame({
//         .deviceStep = broadcastWrite({{SetPADModeSetting, protocol::layout::simple(index)}}),
//         .store = {{"PADMode", index}}});
//
//     A routing setter adds `.notify = [&] { post...; }` and a
//     `.finish = [&](uint32_t) { return routingCheck(); }` that runs after
//     the notification, still under the lock.
//
//   Single write with a send flag (effect setters):
//
//     return runCallFrame({
//         .deviceStep = singleWrite(device, send != 0,
//                                   {{SetFXBANKFILTERModeSetting, word}}),
//         .store = {{key, type * 256 + parameter}}});
//
//     Gives 100, 106 or 107 and stores in every case. The Q5 mode setter,
//     whose result is the write's USB status, runs
//     `sendToOneController(device, send, writes)` in its own device step and
//     returns `outcome.sent ? outcome.writeStatus : VLT_RESULT_SUCCESS`.
//
//   Broadcast read (mixer status, port information):
//
//     *out = 0;  // documented default, before the lock
//     return runCallFrame({.deviceStep = broadcastRead(
//         [](VLTDeviceInterfaceRef d) -> std::optional<uint32_t> {
//           ... read; return std::nullopt for a failed read or a value out
//           of range (the call then ends with 102) ...
//         }, out)});
//
//   Device read ("...Device" functions):
//
//     return runCallFrame({.deviceStep = deviceRead({
//         .device = device,                         // null: controller 0
//         .exclusive = ExclusiveAccess::EndsCall,   // or Tolerated
//         .read = [&](VLTDeviceInterfaceRef d) { return GetPortInfo(d, buf, &len); },
//         .accept = [&] { *out = buf[0]; return VLT_RESULT_SUCCESS; }})});
//
//     EndsCall: exclusive access gives 106 with nothing sent, another
//     failed open 107, a failed read 107. Tolerated: exclusive access still
//     reads and leaves the device open; a failed read then gives 106 (107
//     when the open had succeeded). `accept` interprets the answer (100, or
//     102 for a value out of range).
//
//   Stored getter:
//
//     *out = 3;  // the default, before the lock
//     return runCallFrame({.deviceStep = readStored(
//         [&](const platform::PlistDict &s) {
//           if (auto v = s.getInteger("MaxLevel")) *out = *v & 0xFF;
//           return VLT_RESULT_SUCCESS; })});
//
//     `return storedLowByte("PADMode", 0, out);` covers the plain case.
//
//   SetCurrent (re-apply a stored value):
//
//     uint32_t index;
//     if (VLT_GetCurrentBoostLevelIndex(pid, &index) != VLT_RESULT_SUCCESS) return 102;
//     return runCallFrame({.deviceStep = broadcastWrite({{SetUSBOutputLevelSetting, word}})});
//
// Every step runs on the calling thread with the lock held; nothing throws.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Framework/Class/settings_file.h"
#include "Framework/include/LUMA-K90Setup.h"
#include "platform/plist.h"

namespace luma::framework {

// The one model this library knows.
inline constexpr uint32_t kProductIdentifier = VLT_PRODUCT_ID;

// A sending function of the command catalogue and the word it sends.
using SendFunction = VLTIOReturn (*)(VLTDeviceInterfaceRef, uint16_t);
struct Write {
  SendFunction send;
  uint16_t value;
};

// The work done under the lock; returns the call's result code so far.
using DeviceStep = std::function<uint32_t()>;

struct CallFrame {
  DeviceStep deviceStep = {};                     // 4 (empty: nothing to do)
  std::vector<StoredValue> store = {};            // 5, in order, one rewrite each
  std::function<void()> notify = {};              // 6
  std::function<uint32_t(uint32_t)> finish = {};  // after 6: result in, out
};

// Steps 3 to 8. The result is the device step's (100 without one), passed
// through `finish` when set. A frame with keys to store on a settings file
// over the reader's size cap does nothing and gives 107 (logged).
uint32_t runCallFrame(const CallFrame &frame);

// ---- Device steps -------------------------------------------------------

// Every connected controller in turn: open by library enumeration, send
// each write, close. Failures are ignored; the step gives 100.
DeviceStep broadcastWrite(std::vector<Write> writes);

enum class ExclusiveAccess {
  EndsCall,   // the call ends with 106, nothing is sent
  Tolerated,  // requests still go out, the device is not closed
};

// What happened when sending to one controller.
struct SingleWriteOutcome {
  bool sent = false;            // a write was attempted
  VLTIOReturn openStatus = 0;   // of open_device / open_pipes
  VLTIOReturn writeStatus = 0;  // of the first failed write, else 0
};

// Sends the writes in order to `device` (null: controller 0 by library
// enumeration) only when `send` is set, stopping at the first failure.
// Exclusive access is tolerated. Call with the lock held.
SingleWriteOutcome sendToOneController(VLTDeviceInterfaceRef device, bool send,
                                       const std::vector<Write> &writes);
// 100 when nothing was to be sent or every write succeeded; 107 when the
// open failed; a failed write gives 106 after exclusive access, else 107.
uint32_t resultOf(const SingleWriteOutcome &outcome);

// sendToOneController + resultOf.
DeviceStep singleWrite(VLTDeviceInterfaceRef device, bool send, std::vector<Write> writes);

// Reads one value from one controller; nullopt for a failed read or an
// answer out of range.
using ControllerRead = std::function<std::optional<uint32_t>(VLTDeviceInterfaceRef)>;

// Every connected controller in turn: open, read, close. A nullopt ends the
// step with 102; otherwise the value goes to *out (the last controller
// wins). No controller: 100 with *out untouched.
DeviceStep broadcastRead(ControllerRead read, uint32_t *out);

struct DeviceRead {
  VLTDeviceInterfaceRef device = nullptr;  // null: controller 0
  ExclusiveAccess exclusive = ExclusiveAccess::EndsCall;
  std::function<VLTIOReturn(VLTDeviceInterfaceRef)> read = {};  // requests
  std::function<uint32_t()> accept = {};                        // after a good read: 100 or 102
  std::function<void()> openFailed = {};                        // optional: before returning 107
};

// One controller: see the header comment for the result codes.
DeviceStep deviceRead(DeviceRead read);

// Reads the settings file and hands it to `use`, whose code is the result.
DeviceStep readStored(std::function<uint32_t(const platform::PlistDict &)> use);

// ---- Pieces of the steps, for functions with their own device step -----

// CheckUSBAudio(20).
uint32_t controllerCount();

// One controller opened by library enumeration (open_pipes) or a caller's
// device (open_device); closed on destruction when its open succeeded.
class OpenController {
 public:
  // Controller `index` by library enumeration.
  explicit OpenController(uint32_t index);
  // The caller's device, or controller 0 when it is null.
  static OpenController given(VLTDeviceInterfaceRef device);
  OpenController(OpenController &&other) noexcept;
  OpenController(const OpenController &) = delete;
  OpenController &operator=(const OpenController &) = delete;
  OpenController &operator=(OpenController &&) = delete;
  ~OpenController();

  VLTIOReturn status() const { return status_; }
  bool opened() const { return status_ == VLT_IO_SUCCESS; }
  bool exclusive() const { return status_ == VLT_IO_EXCLUSIVE_ACCESS; }
  // Requests may go out: opened, or exclusive access tolerated.
  bool usable(ExclusiveAccess policy) const {
    return opened() || (exclusive() && policy == ExclusiveAccess::Tolerated);
  }
  VLTDeviceInterfaceRef device() const { return given_ != nullptr ? given_ : pipes_.device; }

 private:
  OpenController() = default;
  USBPipes pipes_{nullptr, VLT_PRODUCT_ID};
  VLTDeviceInterfaceRef given_ = nullptr;
  VLTIOReturn status_ = VLT_IO_ERROR;
};

// The whole frame of a plain stored getter (after validation): *out gets
// the default, then the low 8 bits of the integer stored under `key` when
// present; 100.
uint32_t storedLowByte(const std::string &key, uint32_t defaultValue, uint32_t *out);

}  // namespace luma::framework
