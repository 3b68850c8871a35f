// The emulated controllers on a umockdev test bed. Processes that run with
// LD_PRELOAD=libumockdev-preload.so.0 and this test bed's UMOCKDEV_DIR (the
// creating process itself, or children that inherit both) see the plugged
// controllers through libusb, hidapi and libudev as if they were real.
// Put libluma-k90-uevent-sockets.so (built here) before umockdev's library
// in LD_PRELOAD, as luma_add_gtest EMULATED and luma-k90-emulator do: then
// every process listening for plug events hears every event; without it two
// processes whose event sockets share a descriptor number share one path,
// and the one that listened first hears nothing more.
//
// In a test (run with the preload, see luma_add_gtest EMULATED):
//
//   luma::emulator::TestBed bed;
//   ASSERT_TRUE(bed.valid()) << bed.error();
//   int n = bed.plug();                     // controller number 1, 2, ...
//   bed.model(n)->setFirmware(0x0210);      // change its state
//   ... code under test talks to the controller through libusb ...
//   EXPECT_EQ(bed.log().entriesOf(n).size(), 1u);
//
// Each device gets the lowest free port of bus 1's root hub. libusb lists
// the devices of this bus by descending port, not in plugging order: match
// a device found through USB with PluggedDevice::locationId().
//
// Create the TestBed before any USB object of the code under test and let
// those go before the TestBed ends: libusb reads the bus when its context is
// created, and the context ends when its last device or monitor is released
// (code that keeps its context between uses must let it go as well).
// One TestBed per process at a time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "emulator/model/controller_model.h"
#include "emulator/model/request_log.h"

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef struct _UMockdevIoctlBase UMockdevIoctlBase;

namespace luma::emulator {

struct PlugConfig {
  UsbIdentity usb;
  uint16_t firmware = 0x0123;
};

// Where a plugged device sits on the emulated bus.
struct PluggedDevice {
  int number = 0;
  uint8_t busNumber = 1;
  uint8_t deviceNumber = 0;
  uint8_t port = 0;       // port of the root hub, 1-15
  std::string sysfsPath;  // "/sys/devices/.../usb1/1-<port>"
  std::string devNode;    // "/dev/bus/usb/BBB/DDD"
  std::shared_ptr<ControllerModel> model;

  // The location ID the USB layer reports for the device: bus number in
  // bits 24-31, the root hub port in bits 20-23.
  uint32_t locationId() const {
    return static_cast<uint32_t>(busNumber) << 24 | static_cast<uint32_t>(port) << 20;
  }
};

// Extra devices that hang below a plugged controller, e.g. its HID
// interface with the hidraw node. An add-on adds its sysfs entries (and any
// ioctl handler of its own) in attach() and removes them in detach(),
// sending each "remove" event before removing the device.
class ControllerAddOn {
 public:
  virtual ~ControllerAddOn() = default;
  virtual bool attach(UMockdevTestbed *bed, const PluggedDevice &device) = 0;
  virtual void detach(UMockdevTestbed *bed) = 0;
};
// Bytes in the upper-case hex that umockdev's records take in "H:" and
// "N:" lines (device node contents must be upper case).
std::string recordHex(const std::vector<uint8_t> &bytes);

using AddOnFactory = std::function<std::unique_ptr<ControllerAddOn>(const PluggedDevice &)>;

class TestBed {
 public:
  TestBed();
  ~TestBed();
  TestBed(const TestBed &) = delete;
  TestBed &operator=(const TestBed &) = delete;

  // False when umockdev failed, or when the process does not run under
  // umockdev's preload (it would see the real devices).
  bool valid() const { return bed_ != nullptr; }
  const std::string &error() const { return error_; }
  // The test bed's root, which UMOCKDEV_DIR names.
  std::string rootDir() const;

  // Plugs a controller (or, with usb.controllerInterfaces false and other
  // IDs, any other USB device). Returns its number, or -1 when the bus is
  // full (15 ports) or umockdev refused the device.
  int plug(const PlugConfig &config = {});
  // A device that is not the controller: other IDs, class 0, one vendor
  // interface, answering only standard requests.
  int plugForeign(uint16_t vendorId, uint16_t productId);
  // Sends the "remove" event, then removes the device. False when unknown.
  bool unplug(int number);
  void unplugAll();

  // Writes the model's identity (strings, release number) to the device's
  // sysfs entries, where libusb and hidapi read it when they next look at
  // the device (a new libusb context, a new enumeration of hidapi).
  bool refreshIdentity(int number);

  std::vector<int> plugged() const;                          // in plugging order
  std::shared_ptr<ControllerModel> model(int number) const;  // null if unknown
  // Null if unknown; valid until the device is unplugged.
  const PluggedDevice *device(int number) const;
  RequestLog &log() { return *log_; }

  // Add-ons are created for every controller plugged after this call (not
  // for foreign devices) under the given name.
  void addControllerAddOn(const std::string &name, AddOnFactory factory);
  ControllerAddOn *addOn(int number, const std::string &name) const;

  UMockdevTestbed *umockdev() const { return bed_; }

 private:
  struct Slot;
  bool addDevice(Slot &slot, const PlugConfig &config);
  uint8_t freePort() const;

  UMockdevTestbed *bed_ = nullptr;
  std::string error_;
  std::shared_ptr<RequestLog> log_ = std::make_shared<RequestLog>();
  mutable std::mutex mutex_;
  std::map<int, std::unique_ptr<Slot>> slots_;
  std::vector<std::pair<std::string, AddOnFactory>> addOnFactories_;
  std::vector<std::pair<std::string, UMockdevIoctlBase *>> retired_;
  int nextNumber_ = 1;
  int nextDeviceNumber_ = 2;
};

}  // namespace luma::emulator
