// The controller's HID interface on the test bed: interface 1, its HID
// device and a hidraw node below each plugged controller, so that hidapi
// and libudev find and open it. Reads and writes on the node go to a
// HidPeer; the report descriptor ioctls are answered from here.
//
//   luma::emulator::TestBed bed;
//   luma::emulator::addHidPeers(bed);       // before plugging
//   int n = bed.plug();
//   auto peer = luma::emulator::hidPeer(bed, n);
//   ... the code under test opens /dev/hidrawN with hidapi ...
//   EXPECT_TRUE(peer->storedPicture());
//
// Reads wait a short while for a report and then fail with EAGAIN (the node
// is a plain file to poll(), which is always ready). After an unplug, as
// on a removed device, every read on a still open node fails with EIO (a
// read waiting then as well) and every write and ioctl with ENODEV.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emulator/model/hid_peer.h"
#include "emulator/testbed/test_bed.h"

namespace luma::emulator {

class HidPeerAddOn : public ControllerAddOn {
 public:
  static constexpr const char *kName = "hid";

  // When the peer is told to vanish mid-transfer, the HID interface is
  // removed (with its "remove" events) and the controller's USB side stops
  // answering; its USB device entry stays until the test bed unplugs it.
  explicit HidPeerAddOn(std::shared_ptr<HidPeer> peer);
  ~HidPeerAddOn() override;

  bool attach(UMockdevTestbed *bed, const PluggedDevice &device) override;
  void detach(UMockdevTestbed *bed) override;

  const std::shared_ptr<HidPeer> &peer() const { return peer_; }
  // "/dev/hidrawN"; empty before attach().
  std::string devNode() const;
  // Makes `bytes` readable as one input report, as if the controller sent
  // it (any length, for tests of short and long reports).
  void sendInputReport(std::vector<uint8_t> bytes);

  struct Node;

 private:
  std::shared_ptr<HidPeer> peer_;
  std::shared_ptr<Node> node_;
};

// Every controller plugged on `bed` from now on gets a HID interface with a
// HidPeer of its own.
void addHidPeers(TestBed &bed);

// The HID interface of controller `number`, or null.
HidPeerAddOn *hidPeerAddOn(const TestBed &bed, int number);
std::shared_ptr<HidPeer> hidPeer(const TestBed &bed, int number);

// The report descriptor of the interface: vendor page, one 64-byte input
// and one 64-byte output report without report IDs.
const std::vector<uint8_t> &hidReportDescriptor();

}  // namespace luma::emulator
