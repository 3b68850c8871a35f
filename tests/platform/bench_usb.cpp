// What the USB layer costs against the emulated controller: one status read
// on an open device, and a whole enumeration as the settings library does
// it for every call.
#include <benchmark/benchmark.h>

#include "emulator/testbed/test_bed.h"
#include "platform/usb.h"
#include "protocol/usb_identity.h"

namespace {

using luma::platform::UsbDeviceRef;

UsbDeviceRef firstController() {
  for (auto &d : luma::platform::enumerateUsbDevices()) {
    uint16_t vid = 0, pid = 0;
    d->vendorId(vid);
    d->productId(pid);
    if (vid == luma::protocol::kVendorId && pid == luma::protocol::kProductId) return d;
  }
  return nullptr;
}

void StatusRead(benchmark::State &state) {
  luma::emulator::TestBed bed;
  if (!bed.valid() || bed.plug() < 0) return state.SkipWithError("no test bed");
  UsbDeviceRef device = firstController();
  if (!device) return state.SkipWithError("controller not found");
  uint8_t record[38];
  for (auto _ : state) {
    uint16_t length = sizeof record;
    if (device->controlRequest(0xC0, 0, 0x0400, 0xC005, record, length) != luma::kIOReturnSuccess)
      return state.SkipWithError("request failed");
  }
}
BENCHMARK(StatusRead);

void EnumerateAfresh(benchmark::State &state) {
  luma::emulator::TestBed bed;
  for (int i = 0; i < state.range(0); ++i)
    if (!bed.valid() || bed.plug() < 0) return state.SkipWithError("no test bed");
  for (auto _ : state) benchmark::DoNotOptimize(luma::platform::enumerateUsbDevices());
}
BENCHMARK(EnumerateAfresh)->Arg(1)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
